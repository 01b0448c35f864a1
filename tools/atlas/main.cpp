// Rasterizes the UI's SVG sprite sources into atlases and the sprite lists that say where each
// sprite lies, once at the reference resolution and once at twice its size:
//
//   sprite_atlas MANIFEST OUTDIR
//
// The manifest (JSON, beside the SVG files it names) lists per source file the sprites cut from
// it: a name, a rectangle in the file's own units (top-left origin, or a cell of the source's
// grid by list order), the nine-slice border (left, bottom, right, top), the pivot and other
// names that share the picture. The output is deterministic: the same sources give the same
// bytes.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "AtlasPacker.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One picture to cut out, in the units of its source file and not yet scaled. Aliases become list
// entries of their own that share the same atlas rectangle.
struct SpriteSource {
    std::string name;
    std::vector<std::string> aliases;
    size_t sheet = 0;  // index of the source file
    int x = 0, y = 0, width = 0, height = 0;
    // Left, bottom, right, top. All zeros mean no border, and the entry is then left out of the
    // sprite list.
    std::array<int, 4> border{0, 0, 0, 0};
    std::array<double, 2> pivot{0.5, 0.5};
};

// The parsed manifest. A sprite's sheet indexes svgs, so the order of both must hold after
// reading. The texture and sheet names are output paths below OUTDIR, without extension.
struct Manifest {
    std::string texture;
    std::string sheet;
    int atlasWidth = 1024;
    int padding = 2;
    std::vector<fs::path> svgs;
    std::vector<SpriteSource> sprites;
};

// Throws instead of exiting, so that surfaces held by Surface are released on the way and main
// prints the message in one place.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// Because the length is checked here, callers can index the result directly. A number written as
// 2.0 is refused as well, since the JSON parser reads it as a float.
std::vector<int> Ints(const json& j, size_t n, const std::string& what) {
    if (!j.is_array() || j.size() != n) Fail(what + " must be a list of " + std::to_string(n) + " whole numbers");
    std::vector<int> out;
    for (const auto& v : j) {
        if (!v.is_number_integer()) Fail(what + " must be a list of " + std::to_string(n) + " whole numbers");
        out.push_back(v.get<int>());
    }
    return out;
}

// Reads one sprite and checks it. A rect of its own wins over the grid; without either the sprite
// is an error.
SpriteSource ReadSprite(const json& item, size_t sheet, size_t index, const json* grid) {
    SpriteSource s;
    s.sheet = sheet;
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) Fail("every sprite needs a name");
    s.name = item["name"].get<std::string>();
    const std::string what = "sprite " + s.name + ": ";
    if (item.contains("rect")) {
        const auto r = Ints(item["rect"], 4, what + "rect");
        s.x = r[0], s.y = r[1], s.width = r[2], s.height = r[3];
    } else if (grid) {
        const auto origin = Ints(grid->at("origin"), 2, "grid origin");
        const auto cell = Ints(grid->at("cell"), 2, "grid cell");
        const int columns = grid->at("columns").get<int>();
        // Cells are filled row by row. With 4 columns and cells of 32 by 32, index 6 is column 2
        // of row 1, so it starts 64 right of and 32 below the origin.
        s.x = origin[0] + static_cast<int>(index % columns) * cell[0];
        s.y = origin[1] + static_cast<int>(index / columns) * cell[1];
        s.width = cell[0], s.height = cell[1];
    } else {
        Fail(what + "needs a rect outside a grid");
    }
    // Blit clamps to the last column and row, w - 1 and h - 1, so a sprite must be at least one
    // pixel in each direction.
    if (s.width <= 0 || s.height <= 0) Fail(what + "has no size");
    if (item.contains("border")) {
        const auto b = Ints(item["border"], 4, what + "border");
        std::copy(b.begin(), b.end(), s.border.begin());
        // Left plus right must fit the width, and bottom plus top the height.
        if (b[0] + b[2] > s.width || b[1] + b[3] > s.height) Fail(what + "border larger than the sprite");
    }
    if (item.contains("pivot")) {
        if (!item["pivot"].is_array() || item["pivot"].size() != 2) Fail(what + "pivot must be two numbers");
        s.pivot = {item["pivot"][0].get<double>(), item["pivot"][1].get<double>()};
    }
    if (item.contains("aliases"))
        for (const auto& a : item["aliases"]) s.aliases.push_back(a.get<std::string>());
    return s;
}

// Reads the manifest in file order, which also decides the order of the sprite list. Missing
// required keys and broken JSON throw exceptions that main catches; only width and padding have
// defaults.
Manifest ReadManifest(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("cannot read " + file.string());
    const json doc = json::parse(in);
    Manifest m;
    const json& atlas = doc.at("atlas");
    m.texture = atlas.at("texture").get<std::string>();
    m.sheet = atlas.at("sheet").get<std::string>();
    m.atlasWidth = atlas.value("width", 1024);
    m.padding = atlas.value("padding", 2);
    std::set<std::string> names;
    for (const json& src : doc.at("sources")) {
        const size_t sheet = m.svgs.size();
        m.svgs.push_back(file.parent_path() / src.at("svg").get<std::string>());
        // Points into doc, so it is valid only while doc lives. Null means that each sprite of
        // this source needs its own rect.
        const json* grid = src.contains("grid") ? &src["grid"] : nullptr;
        size_t index = 0;
        for (const json& item : src.at("sprites")) {
            // The index advances for a sprite with its own rect too, so such a sprite still uses
            // up a grid cell.
            SpriteSource s = ReadSprite(item, sheet, index++, grid);
            // Names and aliases of all sources share one set, because each becomes an entry in the
            // same list. An alias equal to its own sprite's name is refused too.
            for (const std::string& n : [&] { auto all = s.aliases; all.push_back(s.name); return all; }())
                if (!names.insert(n).second) Fail("the sprite name " + n + " is used twice");
            m.sprites.push_back(std::move(s));
        }
    }
    return m;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The whole SVG file drawn at the scale.
Surface Render(const fs::path& svg, int scale) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &err);
    if (!handle) {
        // The message is copied before the error that owns it is freed. Fail throws, so everything
        // held by a plain pointer must be released before it is called.
        const std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        Fail(svg.string() + ": " + why);
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        g_object_unref(handle);
        Fail(svg.string() + ": the file needs a width and a height in pixels");
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(w * scale)),
                                               static_cast<int>(std::lround(h * scale))),
                    &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    // The viewport keeps the unrounded size, so the drawing is scaled exactly even where the
    // surface had to be rounded to whole pixels.
    const RsvgRectangle viewport{0, 0, w * scale, h * scale};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        const std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        Fail(svg.string() + ": " + why);
    }
    // Finishes any pending drawing, because Blit reads the pixels directly from memory.
    cairo_surface_flush(surface.get());
    return surface;
}

// Copies the source rectangle to the atlas cell and repeats its edge pixels into the padding
// around it, so that filtering at a cell's edge never reads a neighbour.
void Blit(cairo_surface_t* from, int sx, int sy, int w, int h, cairo_surface_t* to, int dx, int dy, int pad) {
    const int fw = cairo_image_surface_get_width(from), fh = cairo_image_surface_get_height(from);
    // A row in memory may be longer than its visible pixels, so rows are found by stride and not
    // by width times 4.
    const int fs = cairo_image_surface_get_stride(from), ts = cairo_image_surface_get_stride(to);
    const int tw = cairo_image_surface_get_width(to), th = cairo_image_surface_get_height(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    for (int y = -pad; y < h + pad; ++y)
        for (int x = -pad; x < w + pad; ++x) {
            // The inner clamp repeats the cell's edge: with w = 10 and pad = 2, columns -2 and -1
            // read column 0, and 10 and 11 read column 9. The outer clamp keeps the read inside
            // the picture when a rectangle reaches past it.
            const int px = std::clamp(sx + std::clamp(x, 0, w - 1), 0, fw - 1);
            const int py = std::clamp(sy + std::clamp(y, 0, h - 1), 0, fh - 1);
            const int ox = dx + x, oy = dy + y;
            if (ox < 0 || oy < 0 || ox >= tw || oy >= th) continue;
            // Four bytes are one ARGB32 pixel.
            std::copy_n(src + py * fs + px * 4, 4, dst + oy * ts + ox * 4);
        }
    // Tells cairo that the pixels were changed behind its back, so that later use of the surface
    // sees them.
    cairo_surface_mark_dirty(to);
}

// Scale 1 keeps the plain name; "ui/icons" at scale 2 becomes "ui/icons@2x".
std::string Scaled(const std::string& path, int scale) { return scale == 1 ? path : path + "@" + std::to_string(scale) + "x"; }

// Writes the picture and the sprite list for one scale. cells[i] must belong to sprites[i].
// Positions come from the packing at scale 1 and are multiplied, so both sizes have the same
// layout.
void WriteAtlas(const Manifest& m, const std::vector<PackedCell>& cells, int atlasHeight, int scale, const fs::path& out) {
    std::vector<Surface> sheets;
    // Each source is drawn afresh at this scale, so the larger atlas has real detail and not
    // enlarged pixels.
    for (const fs::path& svg : m.svgs) sheets.push_back(Render(svg, scale));
    Surface atlas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.atlasWidth * scale, atlasHeight * scale), &cairo_surface_destroy);
    json list = json::array();
    for (size_t i = 0; i < m.sprites.size(); ++i) {
        const SpriteSource& s = m.sprites[i];
        const PackedCell& c = cells[i];
        const int w = s.width * scale, h = s.height * scale, x = c.x * scale, y = c.y * scale;
        Blit(sheets[s.sheet].get(), s.x * scale, s.y * scale, w, h, atlas.get(), x, y, m.padding * scale);
        // Sprite rectangles count from the picture's bottom-left corner.
        const int bottom = atlasHeight * scale - y - h;
        auto names = std::vector<std::string>{s.name};
        names.insert(names.end(), s.aliases.begin(), s.aliases.end());
        for (const std::string& n : names) {
            // The rect counts y from below: in an atlas 64 high, a cell at y = 2 with height 20
            // has its bottom at 64 - 2 - 20 = 42. pixelsPerUnit grows with the scale, so 64 pixels
            // at 100 and 128 at 200 both measure 0.64 units.
            json e{{"name", n}, {"rect", {x, bottom, w, h}}, {"pivot", {s.pivot[0], s.pivot[1]}}, {"pixelsPerUnit", 100 * scale}};
            if (s.border != std::array<int, 4>{0, 0, 0, 0})
                e["border"] = {s.border[0] * scale, s.border[1] * scale, s.border[2] * scale, s.border[3] * scale};
            list.push_back(std::move(e));
        }
    }
    const fs::path png = out / (Scaled(m.texture, scale) + ".png");
    const fs::path sheet = out / (Scaled(m.sheet, scale) + ".json");
    // The names may contain folders, so the parent of each file is created and not just OUTDIR.
    fs::create_directories(png.parent_path());
    fs::create_directories(sheet.parent_path());
    if (cairo_surface_write_to_png(atlas.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) Fail("cannot write " + png.string());
    std::ofstream js(sheet, std::ios::binary);
    js << json{{"texture", Scaled(m.texture, scale)}, {"sprites", list}}.dump(1) << "\n";
    // A failed open is caught here as well, since writing leaves such a stream in its failed
    // state.
    if (!js) Fail("cannot write " + sheet.string());
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 stands for wrong usage, 1 for a failed run and 0 for success.
    if (argc != 3) {
        std::cerr << "usage: sprite_atlas MANIFEST OUTDIR\n";
        return 2;
    }
    try {
        const Manifest m = ReadManifest(argv[1]);
        std::vector<PackedCell> cells;
        // Filled in sprite order, which WriteAtlas relies on to match cells with sprites.
        for (const SpriteSource& s : m.sprites) cells.push_back({s.width, s.height, 0, 0});
        AtlasPacker packer(m.atlasWidth, m.padding);
        std::string error;
        // Pack reports failure by its return value; throwing brings it to the same handler as the
        // other errors.
        if (!packer.Pack(cells, error)) throw std::runtime_error(error);
        // Packing happened once, before this loop, so both scales use the same cells and the same
        // base height.
        for (int scale : {1, 2}) WriteAtlas(m, cells, packer.height(), scale, argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "sprite_atlas: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

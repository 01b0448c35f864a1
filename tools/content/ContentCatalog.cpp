/*
 * Generates the game's asset packages and material text files, with the lists and settings of the
 * resources folder deciding part of what is made. WriteAll runs a Writer, whose steps ask the
 * painters and builders for textures, models and clips, pack them and pass each package to Put.
 * Put writes the file and adds its path, size and hash to the catalog's records, and the JSON
 * package list is written from those at the end. The first write error found is kept while the run
 * goes on. WriteMaterials stands apart: it writes .mat files into a resources folder and records
 * nothing.
 */
#include "tools/content/ContentCatalog.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/FileUtil.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/assets/Sha256.h"
#include "tools/content/CageBuilder.h"
#include "tools/content/ClipLibrary.h"
#include "tools/content/CoatPainter.h"
#include "tools/content/EventSetBuilder.h"
#include "tools/content/HamsterBuilder.h"
#include "tools/content/MaterialLooks.h"
#include "tools/content/PropBuilder.h"

namespace content {
namespace {

using engine::AssetPackageWriter;
using engine::Vec3;

// Edge lengths in pixels of square textures. Skins whose name starts with "hd_" use kHdSize, other
// listed skins kSkinSize; the coats packed inside the models are painted at 128 instead.
constexpr int kCoatSize = 256;
constexpr int kSkinSize = 128;
constexpr int kHdSize = 512;
constexpr int kSurfaceSize = 128;
// The cage letters, walked up to the closing zero. A further letter also needs a colour in the
// table in Cages, which is indexed by letter.
const char* kLetters = "abc";

// A missing list reads as empty: the catalog then has nothing from it.
std::string ReadFile(const std::string& path) { return engine::ReadWholeFile(path).value_or(std::string{}); }

// Blank lines stay in the result as empty strings, so callers have to skip them. Stripping '\r'
// makes lists with Windows line ends read the same on each platform; spaces at the start of a line
// are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The values of one INI section, in file order.
std::vector<std::pair<std::string, std::string>> Section(const std::string& text, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    bool in = false;
    for (const std::string& l : Lines(text)) {
        if (l.empty() || l[0] == ';') continue;
        // A header switches collecting on or off, so a section that appears twice has its values
        // joined.
        if (l[0] == '[') {
            in = l == "[" + name + "]";
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. Spaces around it are kept:
        // "a = b" gives "a " and " b". Repeated keys stay as separate pairs.
        const size_t eq = l.find('=');
        if (in && eq != std::string::npos) out.emplace_back(l.substr(0, eq), l.substr(eq + 1));
    }
    return out;
}

// A skin's name: the file name of its list line without ".png".
std::string SkinName(const std::string& line) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole line is taken.
    // "x/hd_ham_gold-b.png" ends up as "hd_ham_gold-b".
    std::string n = line.substr(line.rfind('/') + 1);
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) n.resize(n.size() - 4);
    return n;
}

}  // namespace

// Lives for one WriteAll call. It holds a reference to the catalog's records, not a copy, so what
// Put appends is there for the catalog afterwards.
class ContentCatalog::Writer {
public:
    Writer(const std::string& resources, const std::string& root, std::vector<PackageRecord>& records)
        : m_resources(resources), m_root(root), m_records(records) {}

    // The steps set the order of the records, since Put appends as it goes. WriteList must stay
    // last: a package made after it would be missing from the JSON.
    void Run() {
        Hamsters();
        Coats();
        Skins();
        Clips();
        Cages();
        Textures();
        Extras();
        Props();
        Stage();
        WriteList();
    }

    std::string error;

private:
    // Size and hash come from the bytes in memory, not from the file read back. A folder that
    // can't be created shows up as a failed open, which the stream test turns into an error; a
    // later failure doesn't replace the first message.
    void Put(const std::string& path, const AssetPackageWriter& w) {
        const std::vector<unsigned char> bytes = w.Write();
        const std::string file = m_root + "/" + path;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out && error.empty()) error = "cannot write " + file;
        m_records.push_back(PackageRecord{path, bytes.size(), engine::Sha256Hex(bytes)});
    }

    void PutTexture(const std::string& path, const std::shared_ptr<engine::Texture>& t) {
        AssetPackageWriter w;
        w.AddTexture(*t);
        Put(path, w);
    }

    void PutObject(const std::string& path, const std::string& name, const engine::ModelData& m) {
        AssetPackageWriter w;
        w.AddObject(name, m);
        Put(path, w);
    }

    void Hamsters() {
        // These 128-pixel coats carry the same names as the larger ones in Coats. Markings depend
        // on u and v, not on pixel numbers, so both sizes show the same pattern. The golden adult
        // and child share one coat.
        const auto gold = CoatPainter::Paint(CoatPainter::BreedCoat("ham_gold-a"), 128, "ham_gold-a");
        const auto jan = CoatPainter::Paint(CoatPainter::BreedCoat("ham_jungarian-a"), 128, "ham_jungarian-a");
        const auto goldBaby = CoatPainter::Paint(CoatPainter::BabyCoat(false), 128, "ham_gold-baby");
        const auto janBaby = CoatPainter::Paint(CoatPainter::BabyCoat(true), 128, "ham_jungarian-baby");
        PutObject("ham_gold_model/ham_gold_a.fbx", "ham_gold_a", HamsterBuilder::Build(HamsterKind::GoldenAdult, "ham_gold_a", gold));
        PutObject("ham_gold_model/ham_gold_child.fbx", "ham_gold_child",
                  HamsterBuilder::Build(HamsterKind::GoldenChild, "ham_gold_child", gold));
        PutObject("ham_gold_model/ham_gold_baby.fbx", "ham_gold_baby",
                  HamsterBuilder::Build(HamsterKind::GoldenBaby, "ham_gold_baby", goldBaby));
        PutObject("jan/model/ham_jungarian.fbx", "ham_jungarian", HamsterBuilder::Build(HamsterKind::DjungarianAdult, "ham_jungarian", jan));
        PutObject("jan/model/ham_jungarian_baby.fbx", "ham_jungarian_baby",
                  HamsterBuilder::Build(HamsterKind::DjungarianBaby, "ham_jungarian_baby", janBaby));
    }

    void Coats() {
        PutTexture("ham_gold_texture/ham_gold-fur.tga", CoatPainter::PaintFur(128, "ham_gold-fur", 3));
        PutTexture("ham_gold_texture/ham_gold_baby-fur.tga", CoatPainter::PaintFur(128, "ham_gold_baby-fur", 4));
        PutTexture("jan/texture/ham_jangarian-fur.tga", CoatPainter::PaintFur(128, "ham_jangarian-fur", 5));
        PutTexture("ham_gold_texture/ham_gold-baby.png", CoatPainter::Paint(CoatPainter::BabyCoat(false), kCoatSize, "ham_gold-baby"));
        PutTexture("jan/texture/ham_jungarian-baby.png", CoatPainter::Paint(CoatPainter::BabyCoat(true), kCoatSize, "ham_jungarian-baby"));
        // The names built here must match the keys of the breed table, 'a' to 'h' in both
        // families. BreedCoat answers an unknown name with the golden coat, so a mismatch would
        // show as a wrong picture and not as an error.
        for (int i = 0; i < 8; ++i) {
            const std::string gold = std::string("ham_gold-") + static_cast<char>('a' + i);
            const std::string jan = std::string("ham_jungarian-") + static_cast<char>('a' + i);
            PutTexture("ham_gold_texture/" + gold + ".png", CoatPainter::Paint(CoatPainter::BreedCoat(gold), kCoatSize, gold));
            PutTexture("jan/texture/" + jan + ".png", CoatPainter::Paint(CoatPainter::BreedCoat(jan), kCoatSize, jan));
        }
    }

    // One package per line of the skin list, at the line's path, holding the skin's texture.
    void Skins() {
        for (const std::string& line : Lines(ReadFile(m_resources + "/Skin/remote_skin_list.txt"))) {
            if (line.empty()) continue;
            // The package path is the whole line, ".png" included, while the coat, its seed and
            // the texture's name come from the bare file name.
            const std::string name = SkinName(line);
            const bool hd = name.rfind("hd_", 0) == 0;
            PutTexture(line, CoatPainter::Paint(CoatPainter::SkinCoat(name), hd ? kHdSize : kSkinSize, name));
        }
    }

    void Clips() {
        // Clips are gathered by set first, because a package is written whole; operator[] starts
        // an empty writer at a set's first clip. The map then writes the sets in string order, so
        // a "set10" would come before "set2".
        std::map<std::string, AssetPackageWriter> sets;
        for (const ClipSpec& c : ClipLibrary::All()) sets[c.set].AddClip(*ClipLibrary::Make(c));
        for (const auto& [set, w] : sets) Put("ham_gold_animclips_set/" + set, w);
    }

    void Cages() {
        for (const char* p = kLetters; *p; ++p) {
            const char L = *p;
            const std::string l(1, L);
            PutObject("ham_bg_model/cage_" + l + ".fbx", "cage_" + l, CageBuilder::Shell(L, "cage_" + l));
            PutObject("ham_bg_model/obj_house_" + l + ".fbx", "obj_house_" + l, CageBuilder::House(L, false));
            PutObject("jan/model_house/jobj_house_" + l + ".fbx", "jobj_house_" + l, CageBuilder::House(L, true));
            PutObject("ham_bg_model/obj_wheel_" + l + ".fbx", "obj_wheel_" + l, CageBuilder::Wheel(L));
            PutObject("ham_bg_model/obj_water_" + l + ".fbx", "obj_water_" + l, CageBuilder::Water(L, false));
            PutObject("jan/model_water/jobj_water_" + l + ".fbx", "jobj_water_" + l, CageBuilder::Water(L, true));
            PutObject("ham_bg_model/obj_sandpit_" + l + ".fbx", "obj_sandpit_" + l, CageBuilder::Sandpit(L));
            PutObject("ham_bg_model/obj_dish_" + l + ".fbx", "obj_dish_" + l, CageBuilder::Dish(L));
            // The djungarian houses in colours of their own.
            const Vec3 colors[] = {{0.55f, 0.78f, 0.95f}, {0.62f, 0.86f, 0.62f}, {0.98f, 0.72f, 0.82f}};
            // L - 'a' picks the colour, 0 for 'a' and 2 for 'c'. Adding the letter's code to 40
            // gives the seeds 137 to 139, one for each house.
            PutTexture("jan/texture_house/jhouse_" + l + ".png",
                       SurfacePainter::Paint(Surface::Dots, colors[L - 'a'], Vec3(1.0f), kSurfaceSize, "jhouse_" + l, 40u + static_cast<unsigned>(L)));
        }
    }

    // Each material's plain texture and its variants, in the folder its users load from.
    void Textures() {
        for (const MaterialLook& look : MaterialLooks::All()) {
            // The prefix picks the folder: "food_" and "obj_" looks go with the objects, others
            // with the cage. Looks starting "cage_a_" are skipped because Extras writes the
            // seasonal ones under ham_bg_extra.
            const bool prop = look.name.rfind("food_", 0) == 0 || look.name.rfind("obj_", 0) == 0;
            const bool extra = look.name.rfind("cage_a_", 0) == 0;
            if (extra) continue;
            const std::string folder = prop ? "ham_obj_texture/" : "ham_bg_texture/";
            PutTexture(folder + look.name + ".tga", MaterialLooks::Texture(look, "", kSurfaceSize));
            for (const std::string& v : look.variants)
                PutTexture(folder + MaterialLooks::Base(look.name) + "-" + v + ".tga", MaterialLooks::Texture(look, v, kSurfaceSize));
        }
        // Normal maps named by the cage settings.
        for (const char* p = kLetters; *p; ++p)
            for (const auto& [material, normal] : Section(ReadFile(m_resources + "/SettingIni/cage.ini"), std::string(1, *p)))
                if (material != "item_id")
                    PutTexture("ham_bg_texture/" + normal, SurfacePainter::Paint(Surface::Normal, Vec3(0.5f), Vec3(0.5f), kSurfaceSize, normal, 77u));
        // The dish textures of the food settings, for every cage letter.
        for (const auto& [item, dish] : Section(ReadFile(m_resources + "/SettingIni/foodobj.ini"), "dish"))
            for (const char* p = kLetters; *p; ++p) {
                std::string name = dish;
                // Swaps the letter between the underscores, so "x_a_y" becomes "x_b_y" for cage b.
                // A name without "_a_" is the same for each letter.
                if (const size_t at = name.find("_a_"); at != std::string::npos) name[at + 1] = *p;
                // Takes what follows the item's first underscore: "item_x" looks up "food_x". With
                // no underscore npos + 1 is 0 and the whole item name is used.
                const MaterialLook food = MaterialLooks::Of("food_" + item.substr(item.find('_') + 1));
                // The look's base colour paints the pellets in the dish; looks with "coin" in
                // their name borrow that of food_balance.
                const MaterialLook look = MaterialLooks::Of(food.name.find("coin") != std::string::npos ? "food_balance" : food.name);
                PutTexture("ham_bg_texture/" + name,
                           SurfacePainter::Paint(Surface::Pellets, Vec3(0.95f, 0.92f, 0.86f), look.base, kSurfaceSize, name, 90u));
            }
    }

    void Extras() {
        const char* seasonal[][2] = {{"christmas", "cage_a_christmas_tree"}, {"christmas", "cage_a_christmas_cake"},
                                     {"newyear", "cage_a_newyear_bamboo"}, {"newyear", "cage_a_newyear_kagamimochi"}};
        // The list grows in the loop that writes the textures, so the two can't drift apart. Its
        // paths are relative to ham_bg_extra, and each ends in "\r\n", the last one too.
        std::string list;
        for (const auto& s : seasonal) {
            const std::string rel = std::string(s[0]) + "/" + s[1] + ".tga";
            list += rel + "\r\n";
            PutTexture("ham_bg_extra/" + rel, MaterialLooks::Texture(MaterialLooks::Of(s[1]), "", kSurfaceSize));
        }
        AssetPackageWriter w;
        w.AddText("list", list);
        Put("ham_bg_extra/list.txt", w);
        PutObject("ham_bg_extra/christmas/cage_a_christmas.fbx", "cage_a_christmas", CageBuilder::Shell('a', "cage_a_christmas", "christmas"));
        PutObject("ham_bg_extra/newyear/cage_a_newyear.fbx", "cage_a_newyear", CageBuilder::Shell('a', "cage_a_newyear", "newyear"));
    }

    // The food props of the food settings and every prop the event lists attach.
    void Props() {
        // Being a set, it builds and records a prop once however many foods and events name it,
        // and the packages come out in alphabetical order.
        std::set<std::string> names;
        for (const auto& [item, model] : Section(ReadFile(m_resources + "/SettingIni/foodobj.ini"), "item")) names.insert(model);
        const std::string attach = ReadFile(m_resources + "/EventInfo/attach_obj_info.ini");
        // Text before the first '[' is skipped, as the array starts there. The parse below is told
        // not to throw: broken JSON gives a discarded value, is_array is false for it, and no
        // event props are added.
        const size_t json = attach.find('[');
        if (json != std::string::npos) {
            const auto doc = nlohmann::json::parse(attach.substr(json), nullptr, false);
            if (doc.is_array())
                for (const auto& e : doc)
                    for (int k = 1; k <= 4; ++k) {
                        // Elements must be objects and these keys strings, as value() throws
                        // otherwise. A missing key reads as "#", which like an empty string means
                        // that the slot has no prop.
                        const std::string n = e.value("object_name" + std::to_string(k), std::string("#"));
                        if (n != "#" && !n.empty()) names.insert(n);
                    }
        }
        for (const std::string& n : names) PutObject("ham_obj_model/" + n + ".fbx", n, PropBuilder::Prop(n));
    }

    void Stage() {
        {
            AssetPackageWriter w;
            w.AddObject("SB_", PropBuilder::ToiletMark());
            w.AddObject("SB_effect", PropBuilder::ToiletEffect());
            Put("ham_stage/toilet_mark.fbx", w);
        }
        {
            struct E {
                const char* name;
                const char* emotion;
                Icon icon;
                Vec3 color;
            };
            const E effects[] = {{"effect_01", "love", Icon::Heart, {0.95f, 0.3f, 0.45f}},
                                 {"effect_02", "happy", Icon::Sparkle, {1.0f, 0.85f, 0.2f}},
                                 {"effect_03", "surprise", Icon::Exclaim, {1.0f, 0.55f, 0.1f}},
                                 {"effect_04", "fukigen", Icon::Cloud, {0.45f, 0.45f, 0.55f}},
                                 {"effect_05", "question", Icon::Question, {0.3f, 0.6f, 0.95f}},
                                 {"effect_06", "bikkuri", Icon::DoubleExclaim, {0.95f, 0.2f, 0.2f}},
                                 {"effect_07", "angry", Icon::Vein, {0.9f, 0.1f, 0.1f}},
                                 {"effect_08", "ase", Icon::Drop, {0.4f, 0.75f, 1.0f}},
                                 {"effect_09", "ill", Icon::Swirl, {0.6f, 0.35f, 0.8f}},
                                 {"effect_sandsmoke", "", Icon::Puff, {0.9f, 0.82f, 0.65f}},
                                 {"effect_odor", "", Icon::Odor, {0.5f, 0.7f, 0.3f}},
                                 {"effect_eat", "", Icon::Crumbs, {0.75f, 0.55f, 0.3f}}};
            AssetPackageWriter w;
            std::string bones;
            for (const E& e : effects) {
                w.AddObject(e.name, PropBuilder::Effect(e.name, e.icon, e.color));
                // Adds an INI section beside the object: effect_01 yields "[love]" and
                // "bone=joint_Head". Effects with an empty emotion, such as effect_eat, are packed
                // without a section.
                if (*e.emotion) bones += std::string("[") + e.emotion + "]\nbone=joint_Head\n";
            }
            w.AddText("effect_bone", bones);
            Put("ham_stage/emotion_effects.fbx", w);
        }
        {
            AssetPackageWriter w;
            w.AddTexture(*SurfacePainter::PaintIcon(Icon::Smile, Vec3(1.0f, 0.75f, 0.3f), 128, "fureai_icon01"));
            w.AddTexture(*SurfacePainter::PaintIcon(Icon::Cross, Vec3(0.9f, 0.2f, 0.2f), 128, "fureai_icon02"));
            w.AddTexture(*SurfacePainter::PaintIcon(Icon::Finger, Vec3(1.0f, 0.85f, 0.72f), 128, "finger"));
            Put("ham_stage/touch_icons.png", w);
        }
        PutObject("ham_stage/camera_plane.fbx", "camera_plane", PropBuilder::CameraPlane());
        {
            AssetPackageWriter w;
            w.AddObject(EventSetBuilder::kCafeTable, EventSetBuilder::CafeTable());
            w.AddObject(EventSetBuilder::kBirthStudio, EventSetBuilder::BirthStudio());
            w.AddObject(EventSetBuilder::kChildStudio, EventSetBuilder::ChildStudio());
            w.AddObject(EventSetBuilder::kFarewellSet, EventSetBuilder::FarewellSet());
            Put(EventSetBuilder::kPackage, w);
        }
    }

    void WriteList() {
        // ordered_json keeps the keys as added, where plain json would sort them and put sha256
        // before size. The list has no entry for itself, since it doesn't go through Put.
        nlohmann::ordered_json doc;
        doc["packages"] = nlohmann::ordered_json::array();
        for (const PackageRecord& r : m_records) doc["packages"].push_back({{"path", r.path}, {"size", r.size}, {"sha256", r.sha256}});
        std::ofstream(m_root + "/package_list.json", std::ios::trunc) << doc.dump(1) << "\n";
    }

    std::string m_resources, m_root;
    std::vector<PackageRecord>& m_records;
};

ContentCatalog::ContentCatalog(std::string resourcesDir, std::string packageRoot)
    : m_resources(std::move(resourcesDir)), m_root(std::move(packageRoot)) {}

bool ContentCatalog::WriteAll(std::string& error) {
    // Without this a second call would list the packages of both runs.
    m_records.clear();
    Writer w(m_resources, m_root, m_records);
    w.Run();
    // Replaces whatever the caller's string held, so success leaves it empty.
    error = w.error;
    return error.empty();
}

// The error string is filled only while empty and also decides the return value, so the caller
// must pass it in empty. Text left from an earlier step would make this return false even when
// each file was written.
bool ContentCatalog::WriteMaterials(const std::string& resourcesDir, std::string& error) const {
    auto write = [&](const std::string& rel, const std::string& text) {
        const std::string file = resourcesDir + "/" + rel + ".mat";
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        // Binary mode keeps "\n" as a single byte on Windows, so the files come out the same on
        // each platform.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out && error.empty()) error = "cannot write " + file;
    };
    for (const MaterialLook& look : MaterialLooks::All()) write("Cage/v003/pg_material/" + look.name, MaterialLooks::MaterialText(look));
    const std::string fur = "shader = Shaders/HamsterFur\ncolor = _Color 1 1 1 1\ntexture = _MainTex\ntexture = _FurTex\n";
    const std::string low = "shader = Diffuse\ncolor = _Color 1 1 1 1\ntexture = _MainTex\n";
    // The empty ending is the adult. Each age gets both a fur and a low file with the same
    // settings, six files in all, so a change to either text reaches the three ages together.
    for (const char* age : {"", "_child", "_baby"}) {
        write(std::string("ham_gold_material/ham_gold_fur") + age, "# The fur set: coat and fur strands.\n" + fur);
        write(std::string("ham_gold_material/ham_gold_lowtex") + age, "# The low set: the coat alone.\n" + low);
    }
    write("ham_gold_material/ham_gold_eye", "# The eyes: black with a catch light, from the mesh colours.\nshader = Unlit/Color\ncolor = _Color 1 1 1 1\ntexture = _MainTex\n");
    return error.empty();
}

}  // namespace content

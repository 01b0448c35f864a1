/*
 * Turns a breed or skin name into a Coat and paints that Coat pixel by pixel into the hamster
 * texture atlas. SkinCoat reads the parts of a name and builds its coat from the breed table,
 * through Breed for one breed or Mix for two parents. Paint then finds the atlas rectangle under
 * each pixel, and PartColor turns the place in it into a point on a unit sphere and picks the
 * colour there, calling FurColor for the furry parts. Variation is driven by the coat's seed, a
 * fixed number or a hash of the name. The breed table is shared, built on first use and not
 * changed afterwards.
 */
#include "tools/content/CoatPainter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/content/HamsterAtlas.h"
#include "tools/content/Noise.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;
const Vec3 kWhite{0.97f, 0.96f, 0.93f};
const Vec3 kPink{0.96f, 0.70f, 0.70f};
const Vec3 kNosePink{0.92f, 0.55f, 0.58f};

enum class Part { Body, Head, Snout, Ear, Nose, Paw, Tail, Whisker };

Vec3 Rgb(int r, int g, int b) { return Vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f; }

Coat Make(Vec3 top, Vec3 belly, Vec3 ear, CoatPattern p = CoatPattern::Plain, Vec3 a1 = Vec3(0.2f), Vec3 a2 = Vec3(0.5f)) {
    Coat c;
    c.top = top;
    c.belly = belly;
    c.ear = ear;
    c.pattern = p;
    c.accent1 = a1;
    c.accent2 = a2;
    return c;
}

// Colours go back, belly, stripe, ear here, while Make takes the ear third. The pattern stays
// Plain because FurColor draws the stripe separately, over whatever pattern the coat has.
Coat Djungarian(Vec3 top, Vec3 belly, Vec3 stripe, Vec3 ear) {
    Coat c = Make(top, belly, ear);
    c.dorsalStripe = true;
    c.stripe = stripe;
    return c;
}

// The breed table's coats, golden hamsters then djungarians, in breed order a..h.
const std::map<std::string, Coat>& BreedCoats() {
    static const std::map<std::string, Coat> coats = [] {
        std::map<std::string, Coat> m;
        m["ham_gold-a"] = Make(Rgb(232, 150, 62), kWhite, Rgb(214, 140, 110));                       // GOLDEN
        m["ham_gold-b"] = Make(kWhite, kWhite, Rgb(60, 50, 48), CoatPattern::Patches, Rgb(35, 30, 30)); // PANDA
        m["ham_gold-c"] = Make(Rgb(250, 248, 244), Rgb(252, 250, 248), Rgb(246, 196, 196));           // ALBINO
        m["ham_gold-d"] = Make(Rgb(246, 196, 122), Rgb(250, 222, 170), Rgb(236, 176, 140));           // KINKUMA
        m["ham_gold-e"] = Make(Rgb(196, 148, 118), kWhite, Rgb(150, 110, 96));                        // AMBROWS
        m["ham_gold-f"] = Make(Rgb(128, 104, 92), Rgb(226, 212, 190), Rgb(110, 90, 84));              // MINK
        m["ham_gold-g"] = Make(kWhite, kWhite, Rgb(200, 130, 100), CoatPattern::Tricolor, Rgb(40, 32, 30), Rgb(226, 132, 50));  // TRICOLOR
        m["ham_gold-h"] = Make(Rgb(150, 96, 52), kWhite, Rgb(140, 96, 80), CoatPattern::Band);        // BANDED
        m["ham_jungarian-a"] = Djungarian(Rgb(138, 128, 118), kWhite, Rgb(60, 52, 48), Rgb(120, 106, 100));   // DJAN_NORMAL
        m["ham_jungarian-b"] = Djungarian(Rgb(240, 238, 234), kWhite, Rgb(170, 166, 164), Rgb(220, 200, 200)); // DJAN_WHITE
        m["ham_jungarian-c"] = Djungarian(Rgb(132, 142, 166), kWhite, Rgb(70, 76, 98), Rgb(120, 124, 146));    // DJAN_BLUE
        m["ham_jungarian-d"] = Djungarian(Rgb(240, 204, 110), kWhite, Rgb(200, 150, 70), Rgb(230, 180, 140));  // DJAN_YELLOW
        m["ham_jungarian-e"] = Djungarian(Rgb(130, 90, 60), Rgb(236, 222, 204), Rgb(70, 46, 30), Rgb(120, 86, 70)); // DJAN_COFFEE
        m["ham_jungarian-f"] = Djungarian(Rgb(246, 226, 190), kWhite, Rgb(214, 182, 140), Rgb(236, 200, 180)); // DJAN_CREAMY
        m["ham_jungarian-g"] = Djungarian(Rgb(84, 54, 38), Rgb(200, 170, 140), Rgb(40, 26, 20), Rgb(80, 56, 46)); // DJAN_CHOCO
        Coat chara = Djungarian(kWhite, kWhite, Rgb(110, 90, 80), Rgb(200, 170, 160));                         // DJAN_CHARA
        chara.pattern = CoatPattern::Tricolor;
        chara.accent1 = Rgb(110, 84, 64);
        chara.accent2 = Rgb(150, 150, 156);
        m["ham_jungarian-h"] = chara;
        // Seeds follow the map's sorted keys, not the order of insertion: golden coats get 11 to
        // 18, djungarians 19 to 26. A new key that sorts between them shifts the seeds after it
        // and so changes those breeds' markings.
        std::uint32_t seed = 11;
        for (auto& [name, coat] : m) coat.seed = seed++;
        return m;
    }();
    return coats;
}

Coat Breed(char family, int index) {
    const std::string base = family == 'g' ? "ham_gold-" : "ham_jungarian-";
    return BreedCoats().at(base + static_cast<char>('a' + std::clamp(index, 0, 7)));
}

// Golden breed initials of skin names: g p a k u m t b (GOLDEN, PANDA, ALBINO, KINKUMA,
// AMBROWS, MINK, TRICOLOR, BANDED).
int GoldenIndex(char initial) {
    // A letter's position is the breed's index, so this string must stay in step with ham_gold-a
    // to ham_gold-h: 'u' is at 4, which is ham_gold-e.
    const std::string order = "gpakumtb";
    const size_t i = order.find(initial);
    return i == std::string::npos ? 0 : static_cast<int>(i);
}

// A coat that mixes two parents' coats as a pattern of the second on the first.
Coat Mix(const Coat& father, const Coat& mother, CoatPattern pattern, std::uint32_t seed) {
    Coat c = father;
    c.pattern = pattern;
    c.accent1 = mother.top;
    c.accent2 = mother.dorsalStripe ? mother.stripe : mother.ear;
    // The father's belly colour becomes the ground and both parents' backs become the patches: a
    // GOLDEN father and a MINK mother give white with orange and grey-brown.
    if (pattern == CoatPattern::Tricolor) {
        c.top = father.belly;
        c.accent1 = father.top;
        c.accent2 = mother.top;
    }
    c.seed = seed;
    return c;
}

std::uint32_t NameSeed(const std::string& s) {
    // FNV-1a over the name's bytes; the 32-bit wrap-around is part of it. Unlike std::hash it
    // gives the same seed with each standard library. The cast keeps bytes above 127 from being
    // sign-extended.
    std::uint32_t h = 2166136261u;
    for (char ch : s) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

// Here t runs from the bottom pole to the top and s once around, so s 0.5 with t 0.5 gives (0, 0,
// 1), the front. The edges s = 0 and s = 1 give the same vector at the back, so noise sampled on
// it shows no seam.
Vec3 Direction(float s, float t) {
    const float lon = -kPi + 2.0f * kPi * s, lat = kPi * t;
    return {std::sin(lat) * std::sin(lon), -std::cos(lat), std::sin(lat) * std::cos(lon)};
}

// Works in layers, each overwriting or tinting the one before: belly or back, pattern, dorsal
// stripe, baby pink. The order matters, as the stripe has to cover patches and the pink has to
// fade everything.
Vec3 FurColor(const Coat& c, Part part, const Vec3& d) {
    // The seed can be a full 32-bit hash. A float near four billion has steps of 256, so adding it
    // whole would swallow the small differences in d and leave the noise flat; the remainder stays
    // below 97.
    const float n = Fbm3(d * 2.6f + Vec3(static_cast<float>(c.seed % 97)), c.seed);
    const float n2 = Fbm3(d * 3.1f + Vec3(5.0f), c.seed + 101u);
    const float edge = 0.12f * (Noise3(d * 6.0f, c.seed + 7u) - 0.5f);
    bool belly = false;
    if (part == Part::Body) belly = d.y < -0.15f + edge;
    // The head has two light areas: the throat, and a muzzle patch in front that reaches higher,
    // to about y = 0.05.
    if (part == Part::Head) belly = d.y < -0.35f + edge || (d.z > 0.55f && d.y < 0.05f + edge);
    if (part == Part::Snout) belly = d.y < 0.5f + edge;
    Vec3 col = belly ? c.belly : c.top;
    switch (c.pattern) {
        case CoatPattern::Plain:
            break;
        case CoatPattern::Patches:
            if (n > 0.56f && !(belly && part == Part::Head)) col = c.accent1;
            if (part == Part::Head && std::fabs(d.x) > 0.25f && d.y > -0.2f && d.z > -0.2f) col = c.accent1;  // eye patches
            break;
        case CoatPattern::Tricolor:
            if (!belly) {
                if (n > 0.57f) col = c.accent1;
                else if (n2 > 0.55f) col = c.accent2;
            }
            break;
        case CoatPattern::Band:
            if (part == Part::Body && std::fabs(d.z) < 0.28f + edge) col = c.belly;
            break;
        case CoatPattern::Mask:
            if (part == Part::Head && !belly && d.z > -0.1f) col = c.accent1;
            if (part == Part::Snout && !belly) col = c.accent1;
            break;
        case CoatPattern::Spots:
            if (!belly && Noise3(d * 7.0f, c.seed) > 0.68f) col = c.accent1;
            break;
        case CoatPattern::Stripes:
            // The sine repeats about every 0.45 in z and passes the threshold for roughly a third
            // of each period; the noise in the phase bends the stripes.
            if (!belly && std::sin(d.z * 14.0f + 3.0f * n) > 0.45f) col = c.accent1;
            break;
    }
    // The limit on |x| shrinks as y falls, from 0.14 at y = 1 to about 0.09 at y = 0.05, where the
    // stripe ends.
    if (c.dorsalStripe && (part == Part::Body || part == Part::Head) && std::fabs(d.x) < 0.09f + 0.05f * d.y && d.y > 0.05f)
        col = glm::mix(col, c.stripe, 0.85f);
    if (c.baby) col = glm::mix(kPink, col, 0.35f);
    return col;
}

Vec3 PartColor(const Coat& c, Part part, float s, float t) {
    const Vec3 d = Direction(s, t);
    switch (part) {
        case Part::Nose:
            return kNosePink;
        case Part::Paw:
            return kPink;
        case Part::Whisker:
            return Vec3(0.98f);
        case Part::Ear:
            return d.z > 0.2f ? glm::mix(kPink, c.ear, 0.35f) : c.ear;
        case Part::Tail:
            return glm::mix(c.top, kPink, c.baby ? 0.7f : 0.3f);
        default:
            return FurColor(c, part, d);
    }
}

bool In(const UvRect& r, float u, float v, float& s, float& t) {
    // The upper bounds are exclusive, so rectangles that share an edge don't both claim it. On a
    // miss s and t stay unwritten.
    if (u < r.u || u >= r.u + r.w || v < r.v || v >= r.v + r.h) return false;
    s = (u - r.u) / r.w;
    t = (v - r.v) / r.h;
    return true;
}

}  // namespace

Coat CoatPainter::BreedCoat(const std::string& fileName) {
    auto it = BreedCoats().find(fileName);
    return it == BreedCoats().end() ? BreedCoats().at("ham_gold-a") : it->second;
}

Coat CoatPainter::BabyCoat(bool djungarian) {
    Coat c = djungarian ? Breed('j', 0) : Breed('g', 0);
    c.baby = true;
    c.seed += 500u;
    return c;
}

Coat CoatPainter::SkinCoat(const std::string& skinName) {
    // The tests below run from special to general. Names starting "hd_" or "sp_" also have '_' as
    // their third character, so the test for two parent initials must come after both, or it would
    // read 'h' and 'd' as breeds.
    const std::uint32_t seed = NameSeed(skinName);
    std::string name = skinName;
    // Keeps the breed's own seed, so "hd_ham_gold-b" has the markings of ham_gold-b.
    if (name.rfind("hd_", 0) == 0) return BreedCoat(name.substr(3));
    // Djungarian coat table: "ham_jungarian-<father letter><column digit>_diffuse". Column 1
    // is the father's own breed, the others the remaining breeds in table order.
    if (name.size() == std::string("ham_jungarian-a1_diffuse").size() && name.rfind("ham_jungarian-", 0) == 0 &&
        name.find("_diffuse") != std::string::npos) {
        const int father = name[14] - 'a', column = name[15] - '1';
        int mother = father;
        if (column > 0) {
            int k = 0;
            // Counts the breeds other than the father's until the count equals the column. For
            // "ham_jungarian-c3_diffuse" father and column are both 2: b = 0 makes k 1, b = 1
            // makes k 2, so the mother is breed b. A column above 7 matches nothing and leaves the
            // father's own breed.
            for (int b = 0; b < 8; ++b)
                if (b != father && ++k == column) mother = b;
        }
        if (mother == father) {
            Coat c = Breed('j', father);
            c.seed = seed;
            return c;
        }
        return Mix(Breed('j', father), Breed('j', mother), CoatPattern::Patches, seed);
    }
    if (name.rfind("ham_jungarian-", 0) == 0) {
        const std::string kind = name.substr(14);
        Coat c = kind == "pearl" ? Breed('j', 1) : kind == "sapphire" ? Breed('j', 2) : kind == "pudding" ? Breed('j', 3) : Breed('j', 0);
        c.pattern = CoatPattern::Spots;
        c.accent1 = glm::mix(c.stripe, Vec3(1.0f), 0.3f);
        c.seed = seed;
        return c;
    }
    if (name.rfind("sp_t000", 0) == 0 && name.size() == 8) {
        // The same-breed special sets: the breed's coat with a pattern of its own.
        static const std::string breedOf = "gkapumtb";
        // Digits 1 to 8 become 0 to 7. "sp_t0004" gives set 3 and letter 'p', so PANDA, with
        // stripes because 3 is odd and the pale accent because 3 divides by 3.
        const int set = std::clamp(name[7] - '1', 0, 7);
        Coat c = Breed('g', GoldenIndex(breedOf[static_cast<size_t>(set)]));
        c.pattern = set % 2 ? CoatPattern::Stripes : CoatPattern::Spots;
        c.accent1 = glm::mix(c.top, set % 3 ? Rgb(120, 70, 40) : Rgb(255, 240, 200), 0.6f);
        c.seed = seed;
        return c;
    }
    if (name.size() >= 3 && name[2] == '_') {
        const Coat father = Breed('g', GoldenIndex(name[0])), mother = Breed('g', GoldenIndex(name[1]));
        const std::string word = name.substr(3);
        // The first word found in this order wins, so "gp_calico" is a GOLDEN father and a PANDA
        // mother mixed as Tricolor.
        const CoatPattern p = word.find("calico") != std::string::npos   ? CoatPattern::Tricolor
                              : word.find("mask") != std::string::npos   ? CoatPattern::Mask
                              : word.find("stripe") != std::string::npos ? CoatPattern::Stripes
                              : word.find("patch") != std::string::npos  ? CoatPattern::Patches
                                                                         : CoatPattern::Spots;
        return Mix(father, mother, p, seed);
    }
    Coat c = Breed('g', 0);
    c.seed = seed;
    return c;
}

std::shared_ptr<engine::Texture> CoatPainter::Paint(const Coat& coat, int size, const std::string& name) {
    auto tex = std::make_shared<engine::Texture>(size, size);
    tex->name = name;
    const std::pair<UvRect, Part> parts[] = {{atlas::kBody, Part::Body},   {atlas::kHead, Part::Head},
                                             {atlas::kSnout, Part::Snout}, {atlas::kEar, Part::Ear},
                                             {atlas::kNose, Part::Nose},   {atlas::kPaw, Part::Paw},
                                             {atlas::kTail, Part::Tail},   {atlas::kWhisker, Part::Whisker}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // Pixels in no rectangle keep the back colour, so blending across a rectangle's edge
            // picks up fur colour and not black.
            Vec3 col = coat.top;
            for (const auto& [rect, part] : parts) {
                float s = 0, t = 0;
                if (In(rect, u, v, s, t)) {
                    col = PartColor(coat, part, s, t);
                    break;
                }
            }
            // Fine fur grain.
            const float grain = 0.92f + 0.12f * Hash3(x, y, 0, coat.seed);
            // With a hash of 1 the grain factor is 1.04 and lifts 0.97 to about 1.009, or 257 as a
            // byte value. The clamp keeps the casts below in range.
            col = glm::clamp(col * grain, Vec3(0.0f), Vec3(1.0f));
            tex->SetPixel32(x, y, engine::Color32{static_cast<std::uint8_t>(col.x * 255.0f), static_cast<std::uint8_t>(col.y * 255.0f),
                                                  static_cast<std::uint8_t>(col.z * 255.0f), 255});
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Texture> CoatPainter::PaintFur(int size, const std::string& name, std::uint32_t seed) {
    auto tex = std::make_shared<engine::Texture>(size, size);
    tex->name = name;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Strands: noise stretched along v.
            const float n = Noise3(Vec3(static_cast<float>(x) * 0.6f, static_cast<float>(y) * 0.08f, 0.0f), seed);
            // Noise 0 gives grey 150 and alpha 120, noise 1 gives 255 for both, so brighter
            // strands are also more opaque. The noise has to stay within 0..1 for these to fit a
            // byte.
            const auto g = static_cast<std::uint8_t>(150.0f + 105.0f * n);
            tex->SetPixel32(x, y, engine::Color32{g, g, g, static_cast<std::uint8_t>(120 + 135 * n)});
        }
    tex->Apply();
    return tex;
}

}  // namespace content

/*
 * Finds skins in the packaged list and puts downloaded ones on the hamsters. Lookups go through
 * lines(), which caches the list, and NameOf, which turns a line into a skin name. The previews
 * pick a path, await GetTexture and then read its outcome from the static m_tex and m_err, which
 * every download shares and overwrites.
 */
#include "stage/RemoteSkin.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/SkinUtil.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "model/G.h"
#include "model/JungSkinTable.h"
#include "stage/ABControl.h"
#include "stage/AnimalUnit.h"
#include "stage/LateTextureControl.h"
#include "util/RandomUtil.h"

namespace {

constexpr std::array<HAMSTERTYPE, 8> kGoldenBreeds = {HAMSTERTYPE::ALBINO,  HAMSTERTYPE::AMBROWS, HAMSTERTYPE::BANDED,
                                                      HAMSTERTYPE::GOLDEN,  HAMSTERTYPE::KINKUMA, HAMSTERTYPE::MINK,
                                                      HAMSTERTYPE::PANDA,   HAMSTERTYPE::TRICOLOR};

// Ties a pair of equal initials to the name prefix of its extra skins.
struct SpecialSet {
    const char* pair;
    const char* set;
};
constexpr std::array<SpecialSet, 8> kSpecialSets = {{{"gg", "sp_t0001"},
                                                     {"kk", "sp_t0002"},
                                                     {"aa", "sp_t0003"},
                                                     {"pp", "sp_t0004"},
                                                     {"uu", "sp_t0005"},
                                                     {"mm", "sp_t0006"},
                                                     {"tt", "sp_t0007"},
                                                     {"bb", "sp_t0008"}}};

HAMSTERTYPE OrRandomGolden(HAMSTERTYPE t) {
    if (t != HAMSTERTYPE::NONE) return t;
    // The bound passed is 7, the last index of the eight breeds.
    return kGoldenBreeds[static_cast<size_t>(RandomUtil::GetInt(static_cast<int>(kGoldenBreeds.size()) - 1))];
}

std::string LowerInitial(HAMSTERTYPE t) {
    // Lower case is needed because the pair is compared with the lower-case keys of kSpecialSets
    // and with skin names, both case-sensitively.
    std::string s = HAMSTERTYPE_DATA::GET_INITIAL(t);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A string shorter than the prefix simply compares unequal. An empty prefix matches everything.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// A CR LF pair yields an extra empty entry: "a\r\nb" becomes "a", "", "b". Readers of the list
// therefore skip empty lines.
std::vector<std::string> RemoteSkin::SplitLines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    // The rest after the last break is added even when empty, so empty text gives one empty entry
    // rather than an empty list.
    out.emplace_back(text.substr(start));
    return out;
}

std::string RemoteSkin::NameOf(const std::string& line) {
    const size_t slash = line.find_last_of("/\\");
    std::string name = slash == std::string::npos ? line : line.substr(slash + 1);
    constexpr std::string_view kPng = ".png";
    // The size test comes first because the subtraction would wrap around for a name shorter than
    // four characters. The ending is matched in lower case only.
    if (name.size() >= kPng.size() && name.compare(name.size() - kPng.size(), kPng.size(), kPng) == 0)
        name.erase(name.size() - kPng.size());
    return name;
}

const std::vector<std::string>& RemoteSkin::lines() {
    if (!m_lines) {
        const auto text = engine::Engine::Current().resources().LoadText(SkinUtil::kRemoteSkinListPath);
        // An unreadable list is cached as a single empty line, so it is not read again during the
        // run.
        m_lines = SplitLines(text.value_or(""));
    }
    return *m_lines;
}

// Breeds with the initials G and G give the pair "gg" and the set "sp_t0001", so names starting
// with either are taken. A NONE parent is drawn anew at each call, so repeated calls can return
// different skins.
RemoteSkin::FileAndPathSet RemoteSkin::GetFileAndPathSet(HAMSTERTYPE osu, HAMSTERTYPE mesu) {
    const std::string pair = LowerInitial(OrRandomGolden(osu)) + LowerInitial(OrRandomGolden(mesu));
    std::string special;
    for (const SpecialSet& s : kSpecialSets)
        if (pair == s.pair) special = s.set;
    FileAndPathSet out;
    for (const std::string& line : lines()) {
        if (line.empty()) continue;
        const std::string name = NameOf(line);
        // The empty test matters for mixed pairs: an empty special would match every name in the
        // list.
        if (!StartsWith(name, pair) && (special.empty() || !StartsWith(name, special))) continue;
        // Compares whole names, so a second line with the same name in another folder is dropped
        // and the order of the list is kept.
        const bool known = std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == name; });
        if (!known) out.emplace_back(name, line);
    }
    return out;
}

std::optional<std::string> RemoteSkin::GetSkinPathRandom() {
    const auto& list = lines();
    if (list.empty()) return std::nullopt;
    // Drawing again skips empty lines without building a filtered copy. The limit ends the loop
    // for a list that holds nothing else.
    for (int i = 0; i < kMaxDraws; ++i) {
        const std::string& line = RandomUtil::Get(list);
        if (!line.empty()) return line;
    }
    return std::nullopt;
}

std::optional<std::string> RemoteSkin::GetSkinPath(const std::string& file) {
    if (file.empty()) return std::nullopt;
    for (const std::string& line : lines())
        if (!line.empty() && NameOf(line) == file) return line;
    return std::nullopt;
}

void RemoteSkin::Request_HDTexture(const std::string& file, const std::vector<engine::Node*>& objs) {
    // A name outside the list, or a missing queue, drops the request silently.
    if (!HasFileInSkinList(file) || !LateTextureControl::V) return;
    LateTextureControl::V->ReqAdd(file, objs);
}

// Waits for the loader to be free before touching the shared results, then sets exactly one of
// m_tex and m_err. Callers should read them right after the await, since the next download clears
// both.
engine::Routine RemoteSkin::GetTexture(std::string filepath) {
    while (ABControl::V && ABControl::V->IsBusy()) co_await engine::NextFrame{};
    m_err.reset();
    m_tex.reset();
    ABControl* ab = ABControl::V;
    if (!ab) {
        m_err = "Error to download " + filepath;
        co_return;
    }
    // Both results live on the heap and are shared with the callback, so they remain valid even if
    // this routine is destroyed before the loader answers.
    auto done = std::make_shared<bool>(false);
    auto got = std::make_shared<std::shared_ptr<engine::Object>>();
    ab->m_filepath = filepath;
    ab->m_bRemote = true;
    ab->set_m_reqcb([done, got] {
        if (ABControl::V) *got = ABControl::V->m_retobj;
        *done = true;
    });
    while (!*done) co_await engine::NextFrame{};
    // A null result and an object that is not a texture both leave m_tex null, so one test covers
    // either failure.
    m_tex = std::dynamic_pointer_cast<engine::Texture>(*got);
    if (!m_tex) m_err = "Error to download " + filepath;
}

// Applies whatever m_tex holds, so it belongs after a GetTexture that set no error, as in Preview.
// Units without a renderer or material are passed over.
void RemoteSkin::change_all_unit_texture() {
    if (!G::stage_root) return;
    for (AnimalUnit* unit : G::stage_root->GetComponentsInChildren<AnimalUnit>(true)) {
        auto* r = unit->node()->GetComponentInChildren<engine::Renderer>(true);
        if (auto m = r ? r->material() : nullptr) m->SetMainTexture(m_tex);
    }
}

void RemoteSkin::SetHamsterTextureThis(engine::Node* node, const std::shared_ptr<engine::Texture>& tex) {
    auto* r = node ? node->GetComponent<engine::Renderer>() : nullptr;
    if (auto m = r ? r->material() : nullptr) m->SetTexture(engine::Material::kMainTex, tex);
}

namespace {

// Takes the path by value, since the callers' strings are gone by the time the download resumes.
engine::Routine Preview(std::string path) {
    co_await RemoteSkin::GetTexture(path);
    if (RemoteSkin::m_err)
        engine::Engine::Current().log().Error(*RemoteSkin::m_err);
    else
        RemoteSkin::change_all_unit_texture();
}

}  // namespace

// Not a coroutine itself: the lookup happens during the call, and only the download is left to the
// returned routine.
engine::Routine RemoteSkin::ChangeMainAnimalTexture(std::string file) { return Preview(GetSkinPath(file).value_or("")); }

engine::Routine RemoteSkin::ChangeAllAnimalTextureRandom() {
    const std::string line = GetSkinPathRandom().value_or("");
    const size_t slash = line.find_last_of('/');
    m_file = slash == std::string::npos ? line : line.substr(slash + 1);
    // Cuts at the last dot whatever the ending, so "skin/golden/ag_calico.png" leaves "ag_calico"
    // in m_file.
    if (const size_t dot = m_file.rfind('.'); dot != std::string::npos) m_file.erase(dot);
    return Preview(line);
}

engine::Routine RemoteSkin::ChangeAllAnimalTextureRandom_j() {
    // The table gives a skin name rather than a list line, so GetSkinPath must turn it into a path
    // before the download.
    m_file = JungSkinTable::GetSkinRandomly();
    return Preview(GetSkinPath(m_file).value_or(""));
}

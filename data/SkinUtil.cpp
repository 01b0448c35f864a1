/*
 * Reads the packaged skin list once and serves it as skin names sorted by kind. The data runs one
 * way: remote_skin_list caches the lines, BuildKinds turns them into names and fills the three
 * kind lists, and the getters call BuildKinds before they dereference those lists.
 * GetAllKouhaiSkins then joins or copies the kinds by the current animal type.
 */
#include "data/SkinUtil.h"

#include <stdexcept>
#include <string_view>

#include "data/AnimalType.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/Utf16.h"

namespace {

// Two small initials of the golden colours followed by "_".
bool IsNormalSkin(std::string_view name) {
    // Neither 's' nor 'h' is an initial here, so names starting with "sp_" or "ham_" cannot pass
    // as normal; "ag_1" does.
    constexpr std::string_view initials = "abgkmptu";
    return name.size() >= 3 && initials.find(name[0]) != std::string_view::npos &&
           initials.find(name[1]) != std::string_view::npos && name[2] == '_';
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void RemoveAll(std::string& s, std::string_view part) {
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at)) s.erase(at, part.size());
}

} // namespace

const std::vector<std::string>& SkinUtil::remote_skin_list() {
    if (!m_remote_skin_list) {
        const auto text = engine::Engine::Current().resources().LoadText(kRemoteSkinListPath);
        if (!text) throw std::runtime_error(std::string("Skin list not found: ") + kRemoteSkinListPath);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // The <= admits one last empty piece when the text ends in a newline, which is then
        // dropped. At the end of the text start becomes size + 1, which stops the loop.
        while (start <= text->size()) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            const std::string_view line = Utf16::TrimUtf8(std::string_view(*text).substr(start, end - start));
            if (!line.empty()) lines.emplace_back(line);
            start = end + 1;
        }
        m_remote_skin_list = std::move(lines);
    }
    return *m_remote_skin_list;
}

std::string SkinUtil::SkinNameOf(const std::string& line) {
    const std::size_t slash = line.find_last_of("/\\");
    std::string name = slash == std::string::npos ? line : line.substr(slash + 1);
    // "a/gk_1.png.txt" becomes "gk_1.png" here, then "gk_1" once the leftover ".png" is removed.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    RemoveAll(name, ".png");
    return name;
}

void SkinUtil::BuildKinds() {
    // The three are set together, and an empty list still counts as built.
    if (m_normal_skins && m_special_skins && m_jung_normal_skins) return;
    std::vector<std::string> normal, special, jung;
    for (const std::string& line : remote_skin_list()) {
        const std::string name = SkinNameOf(line);
        if (name.empty()) continue;
        // A name that fits none of the three kinds is left out here and stays only in the raw
        // list.
        if (IsNormalSkin(name))
            normal.push_back(name);
        else if (StartsWith(name, "sp_"))
            special.push_back(name);
        else if (StartsWith(name, "ham_jungarian-"))
            jung.push_back(name);
    }
    m_normal_skins = std::move(normal);
    m_special_skins = std::move(special);
    m_jung_normal_skins = std::move(jung);
}

const std::vector<std::string>& SkinUtil::GetAllKouhai_normal_skins() {
    BuildKinds();
    return *m_normal_skins;
}

const std::vector<std::string>& SkinUtil::GetAllKouhai_special_skins() {
    BuildKinds();
    return *m_special_skins;
}

const std::vector<std::string>& SkinUtil::GetAllKoham_jung_skins() {
    BuildKinds();
    return *m_jung_normal_skins;
}

std::vector<std::string> SkinUtil::GetAllKouhaiSkins() {
    const PP* pp = G::pp();
    std::vector<std::string> skins;
    if (pp->animal_type() == AnimalType::HAMSTER) {
        skins = GetAllKouhai_normal_skins();
        const auto& special = GetAllKouhai_special_skins();
        skins.insert(skins.end(), special.begin(), special.end());
    } else {
        skins = GetAllKoham_jung_skins();
    }
    m_all_skins = skins;
    return skins;
}

// References handed out by the getters dangle after this, since it destroys the vectors they refer
// to.
void SkinUtil::Reset() {
    m_remote_skin_list.reset();
    m_normal_skins.reset();
    m_special_skins.reset();
    m_jung_normal_skins.reset();
    m_all_skins.clear();
}

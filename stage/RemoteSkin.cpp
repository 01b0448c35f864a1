#include "stage/RemoteSkin.h"

#include <algorithm>
#include <cctype>

#include "data/SkinUtil.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "util/EnumUtil.h"
#include "util/RandomUtil.h"
#include "util/Utf16.h"

namespace {

// The first letter of a golden breed's name, in lower case.
char Initial(HAMSTERTYPE t) {
    const std::string name = EnumUtil::ToString(t);
    return name.empty() ? '?' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
}

HAMSTERTYPE OrRandomGolden(HAMSTERTYPE t) {
    if (t != HAMSTERTYPE::NONE) return t;
    return static_cast<HAMSTERTYPE>(RandomUtil::GetInt(static_cast<int>(HAMSTERTYPE::BANDED)));
}

}  // namespace

const std::vector<std::string>& RemoteSkin::lines() {
    if (!m_lines) {
        const auto text = engine::Engine::Current().resources().LoadText(SkinUtil::kRemoteSkinListPath);
        std::vector<std::string> out;
        size_t start = 0;
        const std::string t = text.value_or("");
        while (start < t.size()) {
            size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            out.emplace_back(Utf16::TrimUtf8(std::string_view(t).substr(start, end - start)));
            start = end + 1;
        }
        m_lines = std::move(out);
    }
    return *m_lines;
}

RemoteSkin::FileAndPathSet RemoteSkin::GetFileAndPathSet(HAMSTERTYPE osu, HAMSTERTYPE mesu) {
    osu = OrRandomGolden(osu);
    mesu = OrRandomGolden(mesu);
    const std::string prefix{Initial(osu), Initial(mesu)};
    const std::string special = osu == mesu ? "sp_t000" + std::to_string(static_cast<int>(osu) + 1) : std::string();
    FileAndPathSet out;
    for (const std::string& line : lines()) {
        if (line.empty()) continue;
        const std::string name = SkinUtil::SkinNameOf(line);
        if (name.rfind(prefix, 0) != 0 && (special.empty() || name != special)) continue;
        const bool twice = std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == name; });
        if (twice) {
            engine::Engine::Current().log().Info("duplicate coat: " + name);
            continue;
        }
        out.emplace_back(name, line);
    }
    return out;
}

std::optional<std::string> RemoteSkin::GetSkinPathRandom() {
    const auto& list = lines();
    if (list.empty()) return std::nullopt;
    for (int i = 0; i < kMaxDraws; ++i) {
        const std::string& line = RandomUtil::Get(list);
        if (!line.empty()) return line;
    }
    return std::nullopt;
}

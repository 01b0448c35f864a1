#include "util/StringUtil.h"

#include <algorithm>
#include <stdexcept>

#include "util/Utf16.h"

namespace {

bool CharMatch(char16_t t, char16_t p, bool ignoreCase) {
    if (p == u'?') return true;
    if (ignoreCase) return Utf16::ToUpper(t) == Utf16::ToUpper(p);
    return t == p;
}

bool WordMatch(std::u16string_view text, std::u16string_view pattern, bool ignoreCase) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!CharMatch(text[i], pattern[i], ignoreCase)) return false;
    return true;
}

} // namespace

bool StringUtil::CheckWildcard(const std::string& text8, const std::string& pattern8, bool ignoreCase) {
    const std::u16string text = Utf16::Trim(Utf16::FromUtf8(text8));
    const std::u16string pattern = Utf16::Trim(Utf16::FromUtf8(pattern8));
    const std::u16string_view t(text), p(pattern);
    if (p.find(u'*') == std::u16string_view::npos) return WordMatch(t, p, ignoreCase);
    if (p == u"*") return true;
    if (p.front() == u'*') {
        const auto rest = p.substr(1);
        return t.size() >= rest.size() && WordMatch(t.substr(t.size() - rest.size()), rest, ignoreCase);
    }
    if (p.back() == u'*') {
        const auto head = p.substr(0, p.size() - 1);
        return t.size() >= head.size() && WordMatch(t.substr(0, head.size()), head, ignoreCase);
    }
    if (std::count(p.begin(), p.end(), u'*') > 1) throw std::runtime_error("Use A '*' in the string.");
    const size_t star = p.find(u'*');
    const auto before = p.substr(0, star);
    const auto after = p.substr(star + 1);
    return t.size() >= before.size() && t.size() >= after.size() &&
           WordMatch(t.substr(0, before.size()), before, ignoreCase) &&
           WordMatch(t.substr(t.size() - after.size()), after, ignoreCase);
}

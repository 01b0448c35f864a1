/*
 * Builds a mail link from recipient, subject and body and passes it to the opener callback, if one
 * is installed. Send relies on MakeLink, which percent-encodes subject and body through Escape so
 * that characters such as & in them are not taken for parts of the link.
 */
#include "util/EmailUtil.h"

namespace {

bool IsUnreserved(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '(':
        case ')':
        case '*':
        case '-':
        case '.':
        case '_':
        case '~':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string EmailUtil::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, because a negative char would make the shift below index before the start of
        // kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            // The byte 0xE3 gives 'e' (14) and then '3', so it is written as %e3.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string EmailUtil::MakeLink(const std::string& i_sendto, const std::string& i_subject, const std::string& i_body) {
    return "mailto:" + i_sendto + "?subject=" + Escape(i_subject) + "&body=" + Escape(i_body);
}

void EmailUtil::Send(const std::string& i_sendto, const std::string& i_subject, const std::string& i_body) {
    const std::string link = MakeLink(i_sendto, i_subject, i_body);
    if (UrlOpener) UrlOpener(link);
}

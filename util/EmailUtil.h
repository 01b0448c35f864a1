#pragma once
// Opens a mail link ("mailto:") with recipient, subject and body through the platform.
#include <functional>
#include <string>
#include <string_view>

class EmailUtil {
public:
    // Hands the link to the URL opener and returns at once; nothing reports whether a mail was
    // written. The recipient goes into the link unescaped, so it must come from the settings,
    // never from what the player typed.
    static void Send(const std::string& i_sendto, const std::string& i_subject, const std::string& i_body);

    // "mailto:" recipient "?subject=" escaped subject "&body=" escaped body.
    static std::string MakeLink(const std::string& i_sendto, const std::string& i_subject, const std::string& i_body);
    // Each UTF-8 byte: ASCII letters, digits and ( ) * - . _ ~ unchanged, a space as "%20", any
    // other byte as "%" and two lower-case hexadecimal digits.
    static std::string Escape(std::string_view text);

    // The platform's URL opener; none until the platform layer installs one, and then a link goes
    // nowhere (as when no application handles it).
    static inline std::function<void(const std::string&)> UrlOpener;
};

#pragma once
// The pet hotel's transfer text: the enciphered short export of the save data that the player
// carries by clipboard or mail, the mail text around it, and the check-in and limit dates.
//
// The pass phrase of the cipher is the two random characters that start the transfer data and
// a fixed suffix shared by every installation (the setting "pethotel_suffix" of
// "SettingIni/crypt.ini"; the default serves when it is missing), so another device can read it.
#include <optional>
#include <string>

#include "util/DateTime.h"

class PetHotelUtil {
public:
    static constexpr double LIMMIT_DAYS = 7.0;
    static constexpr const char* PREFIX_ALPHABET = "abcdefghijklmnopqrstuvwxyz1234567890";
    static constexpr const char* SUFFIX_KEY = "pethotel_suffix";
    static constexpr const char* DEFAULT_SUFFIX = "Kv7pQ2hWz";

    // Two fresh random characters followed by the cipher text of the short export; making the
    // export saves the whole key table.
    static std::string MakeData();
    // The mail text around the transfer data (the password is never written).
    static std::string CreateMailData(const std::string& data);
    // The check-in dialog's text around the transfer data: a note, then an INI block "DATA"
    // of 50-character lines, closed by "@@@" with no line break after it.
    static std::string CreateDialogText(const std::string& data);

    // The value of the INI key "PETHOTEL_KEY" in the text; none without one or when the text
    // is no INI text (a key twice).
    static std::optional<std::string> GetDataFromMail(const std::string& text);
    // The short export held in a transfer data text: the first two characters are the prefix,
    // the rest, line breaks removed and trimmed, the cipher text. None when it does not
    // decipher under that prefix (no Base64, a changed character, a missing piece).
    static std::optional<std::string> DecryptData(const std::string& data);
    // The transfer data that the player pasted: the "DATA" block of a dialog text, or else the
    // lines between the two rules of a mail text, joined again. None for anything else (no
    // block, a block without its closing line, an empty one, an INI text with a key twice).
    static std::optional<std::string> DataFromPastedText(const std::string& text);

    // The recorded check-in (minimum date when none) and the limit 7 days later, local time.
    static DateTime PETHOTEL_CI_LOCALTIME();
    static DateTime PETHOTEL_CO_LIMIT_LOCALTIME();
    // year/month/day hour:minute without leading zeros; the short form with two year digits.
    static std::string DATE_TO_LONG_STRING(const DateTime& t);
    static std::string DATE_TO_SHORT_STRING(const DateTime& t);
    static std::string PETHOTEL_CI_DATE_TO_LONG_STRING() { return DATE_TO_LONG_STRING(PETHOTEL_CI_LOCALTIME()); }
    static std::string PETHOTEL_CO_LIMIT_TO_LONG_STRING() { return DATE_TO_LONG_STRING(PETHOTEL_CO_LIMIT_LOCALTIME()); }
    static std::string PETHOTEL_CO_LIMIT_TO_SHORT_STRING() { return DATE_TO_SHORT_STRING(PETHOTEL_CO_LIMIT_LOCALTIME()); }

    // The suffix of the pass phrase in force.
    static std::string Suffix();

    static constexpr const char* DIALOG_NOTE = "変更しないでください。";
    static constexpr const char* MAIL_RULE = "--------";
};

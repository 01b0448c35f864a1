#pragma once
// The pet hotel's transfer text: the enciphered short export of the save data that the player
// carries by clipboard or mail, the mail text around it, and the check-in and limit dates.
//
// The pass phrase of the cipher is the two random characters that start the transfer data and
// a fixed suffix shared by every installation (the setting "pethotel_suffix" of
// "SettingIni/crypt.ini"; the default serves when it is missing), so another device can read it.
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
};

// The pet hotel's check-out reader over a pasted text: the dialog and mail forms, the mail key
// reader and the decipherer never fail; data that reads comes back the same from a dialog text
// made around it; and a text that is refused leaves the key table as it was.
#include <string_view>

#include "family/PetHotel2Control.h"
#include "family/PetHotelUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

bool Base64Text(std::string_view s) {
    return !s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
                             std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    fuzz::World();
    PetHotelUtil::GetDataFromMail(text);
    const auto read = PetHotelUtil::DataFromPastedText(text);
    if (read && read->find_first_of("\r\n") != std::string::npos) fuzz::Finding("the data keeps a line break");
    if (read && Base64Text(*read)) {
        if (PetHotelUtil::DataFromPastedText(PetHotelUtil::CreateDialogText(*read)) != read)
            fuzz::Finding("a dialog text does not give its data back");
        PetHotelUtil::DecryptData(*read);
    }
    // A receiving table with a login; the pasted text is applied whole or not at all.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::SetString(SettingsSaves::COIN_KEY, "10");
    PlayerPrefsUtil::SetString(SettingsSaves::PETHOTEL_ID_KEY, "HAMFUZZ");
    const auto before = PlayerPrefsUtil::table();
    static PetHotel2Control hotel;
    hotel.m_tmp_data = text;
    hotel.m_login_id = "HAMFUZZ";
    hotel.m_login_pwd = "fuzz1";
    if (!hotel.load_text() && PlayerPrefsUtil::table() != before) fuzz::Finding("a refused text changed the table");
    PlayerPrefsUtil::ResetTable();
    return 0;
}

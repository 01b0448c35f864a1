// The pet hotel's check-out form driven by typed and pasted input: the first byte chooses the
// button presses (two bits each: days, paste, OK, cancel), the rest splits into id, password and
// clipboard text. The day count stays within 0..9 with the debug span in step, the form answers
// at most once, and the reader behind it never fails.
#include <algorithm>

#include "engine/Clipboard.h"
#include "family/DebugPetHotel2Control.h"
#include "family/PetHotel2Control.h"
#include "model/GameTime.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    fuzz::World();
    const uint8_t presses = data[0];
    const size_t idLength = std::min<size_t>(data[1], size - 2);
    const std::string id = fuzz::Text(data + 2, idLength);
    const std::string rest = fuzz::Text(data + 2 + idLength, size - 2 - idLength);
    const size_t half = rest.size() / 2;

    static DebugPetHotel2Control dlg;
    dlg.m_guiact = DebugPetHotel2Control::MODE::checkout;
    bool answered = false;
    dlg.m_cb = [&answered] {
        if (answered) fuzz::Finding("the form answered twice");
        answered = true;
    };
    dlg.m_days = 0;
    dlg.m_pethotel_id = id;
    dlg.m_pethotel_pwd = rest.substr(0, half);
    dlg.m_copy_text.clear();
    engine::Clipboard::SetText(rest.substr(half));
    bool daysPressed = false;
    for (int i = 0; i < 4; ++i) {
        const int b = (presses >> (2 * i)) & 3;
        const char* button = b == 0 ? nullptr : b == 1 ? "\nPASTE\n" : b == 2 ? "\nOK\n" : "\nCancel\n";
        const bool wasAnswered = answered;
        const bool took = button ? dlg.Press(button) : dlg.Press("\n" + std::to_string(dlg.m_days) + "\n");
        if (wasAnswered && took) fuzz::Finding("a press after the answer counted");
        if (!wasAnswered && !took) fuzz::Finding("a button of the open form did nothing");
        daysPressed = daysPressed || (took && !button);
        if (dlg.m_days < 0 || dlg.m_days > 9) fuzz::Finding("the day count left 0..9");
    }
    if (daysPressed && GameTime::debugspan() != TimeSpan::FromDays(dlg.m_days))
        fuzz::Finding("the debug span is not the day count");
    dlg.m_cb = nullptr;
    dlg.m_guiact = DebugPetHotel2Control::MODE::none;

    PlayerPrefsUtil::ResetTable();
    static PetHotel2Control hotel;
    hotel.m_tmp_data = dlg.m_copy_text;
    hotel.m_login_id = dlg.m_pethotel_id;
    hotel.m_login_pwd = dlg.m_pethotel_pwd;
    hotel.load_text();
    PlayerPrefsUtil::ResetTable();
    GameTime::set_debugspan(TimeSpan::Zero());
    return 0;
}

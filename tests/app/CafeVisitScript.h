#pragma once
// Script steps of the guided cafe visit from outside, shared by the program runs that reach it.
#include <string>

namespace CafeVisitScript {

// One touch on the middle of the screen, then the frames to wait.
inline std::string Touch(int waitAfter) { return "touch 360 640\nwait " + std::to_string(waitAfter) + "\n"; }

// From the friend list's first guided dialog to the home screen with the baby: the list's three
// dialogs and its instruction, the official row, the match, the birth screen paged through and
// closed, the notice and advertisement when ads is set, and the three closing dialogs. Shots are
// taken into shots when it is not empty.
inline std::string FromListToHome(const std::string& shots, bool ads) {
    auto shot = [&](const char* name) {
        return shots.empty() ? std::string() : "screenshot " + shots + "/" + name + "\n";
    };
    std::string s = Touch(40) + Touch(40) + Touch(60);
    s += "waitfor Button_WindowClose 300\nwait 5\ntap Button_WindowClose\nwait 30\n";
    s += "tap button_FriendItem_0\n";
    s += "waitfor Image_NormalMatchingTextWindow 900\nwait 5\n" + shot("first-meeting.png");
    s += "tap Button_Matching\nwait 40\n" + shot("mating.png");
    s += "waitfor Button_TapTranslate 1800\nwait 30\n" + shot("birth-page1.png");
    for (int i = 0; i < 5; ++i) s += "tap Button_TapTranslate\nwait 20\n";
    s += "waitfor Button_NO 300\ntap Button_NO\n";
    if (ads)
        s += "waitfor Button_WindowClose 900\nwait 10\ntap Button_WindowClose\nwait 400\n";
    else
        s += "wait 120\n";
    s += Touch(40) + Touch(40) + Touch(40);
    s += "waitfor Image_HomeTop 1800\nwait 90\n";
    return s;
}

}  // namespace CafeVisitScript

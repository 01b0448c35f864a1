#pragma once
// One line of a speaking flow's script in the language it was loaded in: the staff line, the
// guide panel key ("" shows none), the guide marker type ("" hides the marker) and the window
// mode ("Tap", or anything else for the forward and back buttons).
#include <string>

struct TutorialItem {
    std::string text;
    std::string guidpath;
    std::string type;
    std::string window;

    bool operator==(const TutorialItem&) const = default;
};

#pragma once
// The matching screen. Least form: the markers of an exchange code's text form, which the cafe
// screen reads through its own properties; the screen itself comes with the matching feature.
#include <string>

class UIMatchingControl {
public:
    // The markers written around a code's text form.
    static const std::string CODE_START;
    static const std::string CODE_END;
    // The older markers, still accepted when a code is pasted.
    static const std::string CODE_START2;
    static const std::string CODE_END2;
};

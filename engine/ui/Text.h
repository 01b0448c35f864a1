#pragma once
// A text widget: the string it shows.
#include <string>

#include "engine/Component.h"

namespace engine {

class Text : public Cloneable<Text> {
public:
    std::string text;
};

} // namespace engine

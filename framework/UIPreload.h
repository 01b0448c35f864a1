#pragma once
// A scene marker with a comment; it does nothing.
#include <string>

#include "engine/Component.h"

class UIPreload : public engine::Component {
public:
    std::string m_comment;
};

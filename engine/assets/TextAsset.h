#pragma once
// A text from an asset package: its name and its UTF-8 contents.
#include <string>

#include "engine/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string text) : m_name(std::move(name)), m_text(std::move(text)) {}

    const std::string& name() const { return m_name; }
    const std::string& text() const { return m_text; }

    std::string ToString() const override { return m_name + " (TextAsset)"; }

private:
    std::string m_name;
    std::string m_text;
};

}  // namespace engine

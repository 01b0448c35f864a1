#pragma once
// A text entry: pressing it selects it and starts editing; typed text (Input::inputString)
// goes in while it is focused. Return ends a single-line edit, Escape ends it and restores the
// text it had, and pressing elsewhere ends it too; each end tells onEndEdit. Every change of
// the text tells onValueChanged. The shown text goes to the text component (stars for
// passwords), and the placeholder shows while the text is empty.
#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Cloneable<InputField, Selectable> {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    // The most characters (code points) the text takes; 0 for no limit.
    int characterLimit = 0;
    bool readOnly = false;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Sets the text as given (cut at the character limit); listeners hear a change.
    void SetText(const std::string& utf8);
    void SetTextWithoutNotify(const std::string& utf8);
    bool isFocused() const { return m_focused.value; }
    void ActivateInputField();
    void DeactivateInputField();

    // Whether the content type lets the character in at that position of the text.
    bool AllowsChar(const std::string& text, size_t position, char32_t c) const;

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerClick(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override { UpdateLabel(); }
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(const std::string& utf8, bool notify);
    void UpdateLabel();
    // Types one character as the keyboard gave it.
    void TypeChar(char32_t c);
    void EndEdit();

    std::string m_text;
    Transient<bool> m_focused;
    Transient<std::string> m_textAtStart;
};

// Code points of UTF-8 text; invalid bytes read as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

} // namespace engine

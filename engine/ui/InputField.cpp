/*
 * Stores the text as UTF-8 but edits it by code point, converting with DecodeUtf8 and EncodeUtf8.
 * While the field is focused, Update hands each typed character to TypeChar, which filters it with
 * AllowsChar and stores it through SetText. Every text change made here goes through Set, which
 * refreshes the label before listeners hear of it. ActivateInputField and EndEdit open and close
 * an edit, whether a click, a selection change or a key asks for it.
 */
#include "engine/ui/InputField.h"

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTrace.h"

namespace engine {

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // The lead byte's high bits give the sequence length; a stray continuation byte gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps only the lead byte's payload bits. For the bytes C3 A9 the mask is 0x1F, which
        // leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cont = p[i + static_cast<size_t>(k)];
            if ((cont >> 6) != 0x2) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        const bool overlong = (len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
        // Overlong forms, surrogates and values past the Unicode range are refused too. Skipping
        // only one byte keeps a valid character that follows: C3 41 reads as U+FFFD and then 'A'.
        if (!ok || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Expects valid code points, such as DecodeUtf8 returns; the values are not checked here.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

} // namespace

bool InputField::AllowsChar(const std::string& text, size_t pos, char32_t c) const {
    // Drops control characters such as tab; a newline is left to the line type check below.
    if (c < 0x20 && c != U'\n') return false;
    if (c == U'\n' && lineType != LineType::MultiLineNewline) return false;
    const std::u32string t = DecodeUtf8(text);
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::IntegerNumber:
    case ContentType::Pin:
        // TypeChar passes the text's length as the position, so a typed minus gets only into an
        // empty text.
        return IsDigit(c) || (c == U'-' && pos == 0 && t.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == U'-' && pos == 0 && t.find(U'-') == std::u32string::npos) ||
               (c == U'.' && t.find(U'.') == std::u32string::npos);
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    // Takes spaces and accented letters, while Alphanumeric is limited to ASCII.
    case ContentType::Name: return !IsDigit(c) && c != U'\n';
    case ContentType::EmailAddress: {
        static const std::u32string extra = U"!#$%&'*+-/=?^_`{|}~.";
        if (c == U'@') return t.find(U'@') == std::u32string::npos;
        return IsDigit(c) || IsAsciiLetter(c) || extra.find(c) != std::u32string::npos;
    }
    }
    return true;
}

void InputField::SetText(const std::string& s) { Set(s, true); }
void InputField::SetTextWithoutNotify(const std::string& s) { Set(s, false); }

// AllowsChar is not applied here, so text set by code is only cut to the limit. Decoding and
// encoding again also turns invalid bytes into U+FFFD, so m_text stays valid UTF-8.
void InputField::Set(const std::string& s, bool notify) {
    std::u32string cps = DecodeUtf8(s);
    if (characterLimit > 0 && cps.size() > static_cast<size_t>(characterLimit)) cps.resize(static_cast<size_t>(characterLimit));
    const std::string next = EncodeUtf8(cps);
    // Setting an equal text does nothing: no label update and no event.
    if (next == m_text) return;
    m_text = next;
    UpdateLabel();
    if (!notify) return;
    WidgetTrace::Report("change", node(), m_text);
    // Listeners get a copy, because a callback may set the text again or destroy the field while
    // the string is in use.
    const std::string text = m_text;
    onValueChanged.Invoke(text);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        // One star per code point, not per byte, so an accented letter stored in two bytes shows
        // one star.
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            t->text = std::string(DecodeUtf8(m_text).size(), '*');
        else t->text = m_text;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
    // Both OnSelect and OnPointerClick lead here; the focus check keeps the second call from
    // overwriting the text that Escape restores.
    if (m_focused.value || readOnly || !Selectable::Accepts()) return;
    m_focused.value = true;
    m_textAtStart.value = m_text;
}

void InputField::DeactivateInputField() { EndEdit(); }

void InputField::EndEdit() {
    if (!m_focused.value) return;
    // Cleared first because SetSelected(nullptr) calls OnDeselect, which enters EndEdit again;
    // that call returns at the check above, so onEndEdit is told once.
    m_focused.value = false;
    if (EventSystem* es = EventSystem::Find(); es && es->selected() == node()) es->SetSelected(nullptr);
    WidgetTrace::Report("endedit", node(), m_text);
    const std::string text = m_text;
    onEndEdit.Invoke(text);
}

bool InputField::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::PointerClick || Selectable::HandlesPointer(t);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { EndEdit(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    m_focused.value = false;
}

void InputField::TypeChar(char32_t c) {
    if (c == U'\b') {
        // Removes a whole code point, since cutting one byte could leave a broken sequence. On
        // empty text SetText finds no change.
        std::u32string cps = DecodeUtf8(m_text);
        if (!cps.empty()) cps.pop_back();
        SetText(EncodeUtf8(cps));
        return;
    }
    if ((c == U'\n' || c == U'\r') && lineType != LineType::MultiLineNewline) {
        EndEdit();
        return;
    }
    // AllowsChar would refuse a carriage return as a control character.
    if (c == U'\r') c = U'\n';
    const size_t length = DecodeUtf8(m_text).size();
    if (characterLimit > 0 && length >= static_cast<size_t>(characterLimit)) return;
    if (!AllowsChar(m_text, length, c)) return;
    SetText(m_text + EncodeUtf8(std::u32string(1, c)));
}

void InputField::Update() {
    if (!m_focused.value) return;
    const Input& in = Input::Get();
    // A listener may destroy the field, so the handle is checked before members are used again.
    Ref<InputField> self(this);
    if (in.GetKeyDown(KeyCode::Escape)) {
        // Restored before the edit ends, so onEndEdit receives the old text.
        SetText(m_textAtStart.value);
        if (self) EndEdit();
        return;
    }
    for (char32_t c : DecodeUtf8(in.inputString())) {
        // Return can end the edit midway: "ab\ncd" typed in one frame into a single-line field
        // adds "ab" and drops the rest.
        if (!self || !m_focused.value) break;
        TypeChar(c);
    }
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    RemapRef(textComponent, map);
    RemapRef(placeholder, map);
}

} // namespace engine

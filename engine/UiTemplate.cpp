/*
 * Builds a tree of nodes with their UI components from a JSON template. Builder walks the
 * document, creating each node and its children, and looks up a reader by type name for each
 * component entry. Readers take their values through TemplateFields, which checks types and
 * records the keys asked for, so that unknown fields are reported. References between nodes are
 * only collected during the walk and resolved when the whole tree exists; the root is switched on
 * last. An error in the template throws a DataFileError, and the partly built tree is destroyed.
 */
#include "engine/UiTemplate.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

using nlohmann::json;

// ---- fields ---------------------------------------------------------------------------------

TemplateFields::TemplateFields(const json& entry, std::string file, std::string nodePath, std::string type)
    : m_entry(entry), m_file(std::move(file)), m_nodePath(std::move(nodePath)), m_type(std::move(type)) {
    // ReadComponents reads the type straight from the entry to choose the reader, so it is marked
    // here; otherwise CheckAllUsed would report it as unknown.
    m_used.insert("type");
}

// Always throws, and the readers below count on that: they use the value right after their check.
// The message reads like "node Menu/Bar: Slider: "value" must be a number"; without a type, as for
// a node's own fields, that part is left out.
void TemplateFields::Fail(const std::string& reason) const {
    std::string where = "node " + m_nodePath;
    if (!m_type.empty()) where += ": " + m_type;
    throw DataFileError(m_file, 0, where + ": " + reason);
}

// Does not mark the key as used, so a field that is only tested this way still fails CheckAllUsed
// until something reads it.
bool TemplateFields::Has(const std::string& key) const { return m_entry.contains(key); }

// The lookup the typed readers go through. The key is marked even when it is absent, which does no
// harm because CheckAllUsed walks the entry's own keys. Null means absent; a JSON null is a
// present value and then fails the type checks.
const json* TemplateFields::Value(const std::string& key) {
    m_used.insert(key);
    auto it = m_entry.find(key);
    return it == m_entry.end() ? nullptr : &*it;
}

// For fields that must be there. The reference points into the entry, so it must not outlive the
// document.
const json& TemplateFields::Take(const std::string& key) {
    const json* v = Value(key);
    if (!v) Fail("\"" + key + "\" is missing");
    return *v;
}

float TemplateFields::Float(const std::string& key, float fallback) {
    const json* v = Value(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail("\"" + key + "\" must be a number");
    return v->get<float>();
}

int TemplateFields::Int(const std::string& key, int fallback) {
    const json* v = Value(key);
    if (!v) return fallback;
    // A number written as 3.0 is parsed as floating point and refused, even though its value is
    // whole.
    if (!v->is_number_integer()) Fail("\"" + key + "\" must be a whole number");
    // Read at 64 bits so that the range is tested before narrowing: 2147483648 is refused instead
    // of turning negative.
    const long long n = v->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) Fail("\"" + key + "\" is out of range");
    return static_cast<int>(n);
}

bool TemplateFields::Bool(const std::string& key, bool fallback) {
    const json* v = Value(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail("\"" + key + "\" must be true or false");
    return v->get<bool>();
}

std::string TemplateFields::String(const std::string& key, const std::string& fallback) {
    const json* v = Value(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail("\"" + key + "\" must be a text");
    return v->get<std::string>();
}

// Reads a list of min to max numbers. The key must be present, since the value is used without a
// null test; the callers ask Value first and return their fallback when it is absent.
std::vector<float> TemplateFields::Numbers(const std::string& key, size_t min, size_t max) {
    const json* v = Value(key);
    // Words the count for the messages: "2" for a fixed length, "3 to 4" for a colour.
    const std::string count = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    if (!v->is_array() || v->size() < min || v->size() > max) Fail("\"" + key + "\" must be a list of " + count + " numbers");
    std::vector<float> out;
    for (const auto& x : *v) {
        if (!x.is_number()) Fail("\"" + key + "\" must be a list of " + count + " numbers");
        out.push_back(x.get<float>());
    }
    return out;
}

Vec2 TemplateFields::Vector2(const std::string& key, Vec2 fallback) {
    if (!Value(key)) return fallback;
    const auto n = Numbers(key, 2, 2);
    return Vec2(n[0], n[1]);
}

Vec3 TemplateFields::Vector3(const std::string& key, Vec3 fallback) {
    if (!Value(key)) return fallback;
    const auto n = Numbers(key, 3, 3);
    return Vec3(n[0], n[1], n[2]);
}

Vec4 TemplateFields::Vector4(const std::string& key, Vec4 fallback) {
    if (!Value(key)) return fallback;
    const auto n = Numbers(key, 4, 4);
    return Vec4(n[0], n[1], n[2], n[3]);
}

// Accepts a hex text or a list of three or four numbers. List values are taken as they stand, so
// they are expected in 0..1 and are neither divided by 255 nor clamped. Alpha is 1 when it is left
// out in either form.
Vec4 TemplateFields::Color(const std::string& key, Vec4 fallback) {
    const json* v = Value(key);
    if (!v) return fallback;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        // The length, the leading # and the digits are all checked first, so stoi below gets two
        // hex digits each time and cannot throw.
        const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) Fail("\"" + key + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Two digits at a position become 0..1. "#FF8000" gives 255/255 = 1, 128/255 = about 0.502
        // and 0, with alpha 1.
        auto byte = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        return Vec4(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    }
    const auto n = Numbers(key, 3, 4);
    return Vec4(n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f);
}

// Gives the position of the field's text in names, or -1 when the field is absent, so the caller
// can keep its fallback. Matching is exact, including case. A text that matches nothing fails with
// the list of accepted names; since Fail throws, the function does not run off its end.
int TemplateFields::EnumIndex(const std::string& key, const std::vector<std::string>& names) {
    const json* v = Value(key);
    if (!v) return -1;
    std::string all;
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    if (!v->is_string()) Fail("\"" + key + "\" must be one of " + all);
    const std::string s = v->get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return static_cast<int>(i);
    Fail("\"" + key + "\" is '" + s + "', not one of " + all);
}

// Keeps a reference for later, since the node it names may not have been built yet. Only the JSON
// type is checked here; Builder::Resolve follows the path and calls assign, which answers false
// when the node lacks the wanted component. An absent field leaves nothing to resolve.
void TemplateFields::DeferReference(const std::string& key, const char* typeName, std::function<bool(Node*)> assign) {
    const json* v = Value(key);
    if (!v) return;
    if (!v->is_string()) Fail("\"" + key + "\" must be a node path");
    m_deferred.push_back({v->get<std::string>(), key, typeName, std::move(assign)});
}

// Must run after all reads of the entry, because a key counts as known only once it has been asked
// for. This is what catches a misspelt field, which would otherwise quietly keep its default.
void TemplateFields::CheckAllUsed() const {
    for (auto it = m_entry.begin(); it != m_entry.end(); ++it)
        if (!m_used.count(it.key())) Fail("unknown field \"" + it.key() + "\"");
}

// ---- component readers ----------------------------------------------------------------------

namespace {

// The table without the built-in readers. A function-local static exists at first use, whatever
// the order in which other files' static objects are set up.
std::map<std::string, UiTemplate::ComponentReader>& Readers() {
    static std::map<std::string, UiTemplate::ComponentReader> readers;
    return readers;
}

// Shared by Slider and Scrollbar. The list's backing array lives as long as this namespace-scope
// variable, so it can be passed to Enum at any time.
const std::initializer_list<std::pair<const char*, SliderDirection>> kDirections = {
    {"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}};

// Shared by the Text alignment and the child alignment of VerticalLayoutGroup.
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter}, {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},   {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter}, {"LowerRight", TextAnchor::LowerRight}};

// Fields common to Image and Text. A missing colour or raycastTarget keeps the component's own
// value, while a missing "enabled" switches the graphic on.
void ReadGraphic(Graphic& g, TemplateFields& f) {
    g.color = f.Color("color", g.color);
    g.raycastTarget = f.Bool("raycastTarget", g.raycastTarget);
    g.SetEnabled(f.Bool("enabled", true));
}

// Fields common to Button, Toggle, Slider, Scrollbar and InputField; the caller goes on to read
// its own fields from the same TemplateFields.
void ReadSelectable(Selectable& s, TemplateFields& f) {
    s.interactable = f.Bool("interactable", s.interactable);
    s.transition = f.Enum("transition", s.transition,
                          {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    f.Reference("targetGraphic", s.targetGraphic, "Graphic");
}

// Hands back a reference to the new component, whose current values then serve the readers as
// fallbacks.
template <class T>
T& Add(Node& n) {
    return *n.AddComponent<T>();
}

// Adds the readers for the engine's own component types. Most follow one pattern: add the
// component, then pass each member's current value as the fallback, so a template only states what
// differs from the component's defaults. It fills Readers() directly, because ReadersWithBuiltins
// is still initialising its static when this runs and must not be entered again.
void RegisterBuiltins() {
    auto& r = Readers();
    r["Canvas"] = [](Node& n, TemplateFields& f) {
        auto& c = Add<Canvas>(n);
        c.renderMode = f.Enum("renderMode", c.renderMode,
                              {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                               {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
                               {"WorldSpace", Canvas::RenderMode::WorldSpace}});
        c.sortingOrder = f.Int("sortingOrder", c.sortingOrder);
        f.Reference("worldCamera", c.worldCamera, "Camera");
    };
    r["CanvasScaler"] = [](Node& n, TemplateFields& f) {
        auto& s = Add<CanvasScaler>(n);
        s.referenceResolution = f.Vector2("referenceResolution", s.referenceResolution);
        s.screenMatchMode = f.Enum("screenMatchMode", s.screenMatchMode,
                                   {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                    {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                    {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
        s.matchWidthOrHeight = f.Float("matchWidthOrHeight", s.matchWidthOrHeight);
    };
    r["CanvasGroup"] = [](Node& n, TemplateFields& f) {
        auto& g = Add<CanvasGroup>(n);
        g.alpha = f.Float("alpha", g.alpha);
        g.interactable = f.Bool("interactable", g.interactable);
        g.blocksRaycasts = f.Bool("blocksRaycasts", g.blocksRaycasts);
        g.ignoreParentGroups = f.Bool("ignoreParentGroups", g.ignoreParentGroups);
    };
    r["Image"] = [](Node& n, TemplateFields& f) {
        auto& i = Add<Image>(n);
        ReadGraphic(i, f);
        // Without this test an image with no "sprite" field would have SetSprite called with an
        // empty text.
        if (f.Has("sprite")) i.SetSprite(f.String("sprite", ""));
        // The key is "imageType" because "type" already names the component.
        i.type = f.Enum("imageType", i.type,
                        {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
                         {"Tiled", Image::Type::Tiled}, {"Filled", Image::Type::Filled}});
        i.fillMethod = f.Enum("fillMethod", i.fillMethod,
                              {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
                               {"Radial90", Image::FillMethod::Radial90}, {"Radial180", Image::FillMethod::Radial180},
                               {"Radial360", Image::FillMethod::Radial360}});
        i.fillOrigin = f.Int("fillOrigin", i.fillOrigin);
        i.SetFillAmount(f.Float("fillAmount", i.fillAmount()));
        i.fillClockwise = f.Bool("fillClockwise", i.fillClockwise);
        i.preserveAspect = f.Bool("preserveAspect", i.preserveAspect);
    };
    r["Text"] = [](Node& n, TemplateFields& f) {
        auto& t = Add<Text>(n);
        ReadGraphic(t, f);
        t.text = f.String("text", t.text);
        t.font = f.String("font", t.font);
        t.fontSize = f.Int("fontSize", t.fontSize);
        t.fontStyle = f.Enum("fontStyle", t.fontStyle,
                             {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
                              {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic}});
        t.lineSpacing = f.Float("lineSpacing", t.lineSpacing);
        t.alignment = f.Enum("alignment", t.alignment, kAnchors);
        t.richText = f.Bool("richText", t.richText);
        t.wrap = f.Bool("wrap", t.wrap);
    };
    // Takes no fields: any key besides "type" makes CheckAllUsed fail after the reader returns.
    r["RectMask"] = [](Node& n, TemplateFields&) { Add<RectMask>(n); };
    r["Button"] = [](Node& n, TemplateFields& f) { ReadSelectable(Add<Button>(n), f); };
    r["ToggleGroup"] = [](Node& n, TemplateFields& f) {
        Add<ToggleGroup>(n).allowSwitchOff = f.Bool("allowSwitchOff", false);
    };
    r["Toggle"] = [](Node& n, TemplateFields& f) {
        auto& t = Add<Toggle>(n);
        ReadSelectable(t, f);
        // The group below is a reference and is filled in only after the whole tree is built, so
        // the toggle has no group from the template yet when its state is set.
        t.SetIsOnWithoutNotify(f.Bool("isOn", t.isOn()));
        f.Reference("graphic", t.graphic, "Graphic");
        f.Reference("group", t.group, "ToggleGroup");
    };
    r["Slider"] = [](Node& n, TemplateFields& f) {
        auto& s = Add<Slider>(n);
        ReadSelectable(s, f);
        s.direction = f.Enum("direction", s.direction, kDirections);
        // Whole numbers and the range are set before the value, so they are already in force when
        // the value is stored.
        s.wholeNumbers = f.Bool("wholeNumbers", s.wholeNumbers);
        const float lo = f.Float("minValue", s.minValue());
        const float hi = f.Float("maxValue", s.maxValue());
        // Compared after the fallbacks are filled in, so a template giving only one limit is
        // checked against the component's other one. Equal limits are accepted.
        if (hi < lo) f.Fail("\"maxValue\" is below \"minValue\"");
        s.SetRange(lo, hi);
        s.SetValueWithoutNotify(f.Float("value", s.value()));
        f.Reference("fillRect", s.fillRect, "RectTransform");
        f.Reference("handleRect", s.handleRect, "RectTransform");
    };
    r["Scrollbar"] = [](Node& n, TemplateFields& f) {
        auto& s = Add<Scrollbar>(n);
        ReadSelectable(s, f);
        s.direction = f.Enum("direction", s.direction, kDirections);
        // Size and step count go in before the value, the same order as for Slider.
        s.SetSize(f.Float("size", s.size()));
        s.SetNumberOfSteps(f.Int("numberOfSteps", s.numberOfSteps()));
        s.SetValueWithoutNotify(f.Float("value", s.value()));
        f.Reference("handleRect", s.handleRect, "RectTransform");
    };
    r["ScrollRect"] = [](Node& n, TemplateFields& f) {
        auto& s = Add<ScrollRect>(n);
        s.horizontal = f.Bool("horizontal", s.horizontal);
        s.vertical = f.Bool("vertical", s.vertical);
        s.movementType = f.Enum("movementType", s.movementType,
                                {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                 {"Elastic", ScrollRect::MovementType::Elastic},
                                 {"Clamped", ScrollRect::MovementType::Clamped}});
        f.Reference("content", s.content, "RectTransform");
        f.Reference("viewport", s.viewport, "RectTransform");
        f.Reference("horizontalScrollbar", s.horizontalScrollbar, "Scrollbar");
        f.Reference("verticalScrollbar", s.verticalScrollbar, "Scrollbar");
    };
    r["InputField"] = [](Node& n, TemplateFields& f) {
        auto& i = Add<InputField>(n);
        ReadSelectable(i, f);
        i.contentType = f.Enum("contentType", i.contentType,
                               {{"Standard", InputField::ContentType::Standard},
                                {"IntegerNumber", InputField::ContentType::IntegerNumber},
                                {"DecimalNumber", InputField::ContentType::DecimalNumber},
                                {"Alphanumeric", InputField::ContentType::Alphanumeric},
                                {"Name", InputField::ContentType::Name},
                                {"EmailAddress", InputField::ContentType::EmailAddress},
                                {"Password", InputField::ContentType::Password},
                                {"Pin", InputField::ContentType::Pin}});
        i.lineType = f.Enum("lineType", i.lineType,
                            {{"SingleLine", InputField::LineType::SingleLine},
                             {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
                             {"MultiLineNewline", InputField::LineType::MultiLineNewline}});
        i.characterLimit = f.Int("characterLimit", i.characterLimit);
        // Checked after the read, so the message names the rule and not just a wrong type; zero is
        // accepted.
        if (i.characterLimit < 0) f.Fail("\"characterLimit\" must not be negative");
        i.readOnly = f.Bool("readOnly", i.readOnly);
        // The text is set last of the plain fields, when the content type, line type and character
        // limit are already in place.
        i.SetTextWithoutNotify(f.String("text", ""));
        f.Reference("textComponent", i.textComponent, "Text");
        f.Reference("placeholder", i.placeholder, "Graphic");
    };
    // Accepts no settings; the entry only puts the component on the node.
    r["EventTrigger"] = [](Node& n, TemplateFields& f) { Add<EventTrigger>(n); (void)f; };
    r["VerticalLayoutGroup"] = [](Node& n, TemplateFields& f) {
        auto& g = Add<VerticalLayoutGroup>(n);
        const Vec4 pad = f.Vector4("padding", Vec4(0.0f));
        // The four numbers fill RectOffset in the order its members are declared; a missing field
        // means no padding, whatever the group held before.
        g.padding = RectOffset{pad.x, pad.y, pad.z, pad.w};
        g.spacing = f.Float("spacing", g.spacing);
        g.childAlignment = f.Enum("childAlignment", g.childAlignment, kAnchors);
        g.childControlWidth = f.Bool("childControlWidth", g.childControlWidth);
        g.childControlHeight = f.Bool("childControlHeight", g.childControlHeight);
        g.childForceExpandWidth = f.Bool("childForceExpandWidth", g.childForceExpandWidth);
        g.childForceExpandHeight = f.Bool("childForceExpandHeight", g.childForceExpandHeight);
    };
    r["LayoutElement"] = [](Node& n, TemplateFields& f) {
        auto& e = Add<LayoutElement>(n);
        e.ignoreLayout = f.Bool("ignoreLayout", e.ignoreLayout);
        e.minWidth = f.Float("minWidth", e.minWidth);
        e.minHeight = f.Float("minHeight", e.minHeight);
        e.preferredWidth = f.Float("preferredWidth", e.preferredWidth);
        e.preferredHeight = f.Float("preferredHeight", e.preferredHeight);
        e.flexibleWidth = f.Float("flexibleWidth", e.flexibleWidth);
        e.flexibleHeight = f.Float("flexibleHeight", e.flexibleHeight);
    };
    r["ContentSizeFitter"] = [](Node& n, TemplateFields& f) {
        auto& c = Add<ContentSizeFitter>(n);
        // One table serves both directions; it lives until the end of this reader, past both calls
        // that use it.
        const std::initializer_list<std::pair<const char*, ContentSizeFitter::FitMode>> modes = {
            {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
            {"MinSize", ContentSizeFitter::FitMode::MinSize},
            {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
        c.horizontalFit = f.Enum("horizontalFit", c.horizontalFit, modes);
        c.verticalFit = f.Enum("verticalFit", c.verticalFit, modes);
    };
}

// The way in for all lookups and registrations. The static's initialiser runs RegisterBuiltins
// exactly once, before the table is handed out. A reader registered from outside therefore comes
// after the built-in of the same name and replaces it, and is not overwritten later.
std::map<std::string, UiTemplate::ComponentReader>& ReadersWithBuiltins() {
    static const bool once = (RegisterBuiltins(), true);
    (void)once;
    return Readers();
}

// ---- the builder ----------------------------------------------------------------------------

class Builder {
public:
    explicit Builder(std::string file) : m_file(std::move(file)) {}

    // Works in three steps: build all nodes, resolve the collected references, then give the root
    // its wanted active state. The order matters, as a reference may point to a node that comes
    // later in the document. When a step throws, the root made so far is destroyed and the same
    // exception goes on to the caller. A Builder is meant for one document, since it keeps the
    // pending references and the root's state as members.
    Node* Build(const json& doc, Node* parent) {
        Node* root = nullptr;
        try {
            root = BuildNode(doc, parent, "", &root, 1);
            for (auto& p : m_pending) Resolve(p);
        } catch (...) {
            // The root is still null if the failure came before its creation, for example for a
            // template without a name.
            if (root) Node::DestroyImmediate(root);
            throw;
        }
        root->SetActive(m_rootActive);
        return root;
    }

private:
    // A reference waiting for the finished tree: the node to start from, that node's path for
    // messages, and what DeferReference recorded.
    struct Pending {
        Ref<Node> owner;
        std::string ownerPath;
        TemplateFields::Deferred ref;
    };

    // For errors found where no TemplateFields exists yet. An empty path means the root, whose
    // name has not been read, so the message says "template".
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw DataFileError(m_file, 0, (path.empty() ? std::string("template") : "node " + path) + ": " + reason);
    }

    // Builds one node (at `depth`, the root being 1) and its subtree; the root is stored through
    // `rootOut` at once, so a failure further down can take the partial tree away.
    Node* BuildNode(const json& j, Node* parent, const std::string& parentPath, Node** rootOut, int depth) {
        // The tree is built, walked and destroyed recursively: a bound keeps the stack safe.
        if (depth > UiTemplate::kMaxDepth)
            Fail(parentPath, "nodes nested deeper than " + std::to_string(UiTemplate::kMaxDepth) + " levels");
        // Until the name is read the node has no path of its own, so these errors are reported
        // against its parent.
        if (!j.is_object()) Fail(parentPath, "a node must be an object");
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            Fail(parentPath, "every node needs a \"name\" text");
        // The path grows by a slash and the name at each level, as in "Menu/Panel/Ok", and serves
        // error messages only.
        const std::string path = parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
        TemplateFields f(j, m_file, path, "");
        f.Accept("name");
        const bool active = f.Bool("active", true);

        Node* n = Node::Create(name->get<std::string>(), parent);
        if (rootOut) {
            *rootOut = n;
            // Built inactive: components wake once the whole tree and its references are in place.
            n->SetActive(false);
            m_rootActive = active;
            // Set before ReadPlacement, so a "layer" field on the root still wins.
            n->SetLayer(Layers::NameToLayer("UI"));
        } else {
            n->SetActive(active);
        }
        // Placement and rectangle come before the components, so component readers find the node's
        // RectTransform already there when the template gives a "rect".
        ReadPlacement(*n, f);
        if (f.Has("rect")) ReadRect(*n, f.Take("rect"), path);
        if (f.Has("components")) ReadComponents(*n, f.Take("components"), path);
        if (f.Has("children")) {
            const json& children = f.Take("children");
            if (!children.is_array()) f.Fail("\"children\" must be a list of nodes");
            // Checked before going down, so a misspelt field here is reported ahead of errors in
            // the children. The check after this block covers nodes without children.
            f.CheckAllUsed();
            // Children get a null rootOut: only the root is kept for cleaning up, and children
            // take their active state at once.
            for (const auto& c : children) BuildNode(c, n, path, nullptr, depth + 1);
        }
        f.CheckAllUsed();
        return n;
    }

    void ReadPlacement(Node& n, TemplateFields& f) {
        if (f.Has("layer")) {
            const std::string layer = f.String("layer", "");
            const int l = Layers::NameToLayer(layer);
            // NameToLayer's negative answer is treated as an unknown name and stops the build.
            if (l < 0) f.Fail("no layer named '" + layer + "'");
            n.SetLayer(l);
        }
        n.SetTag(f.String("tag", n.tag()));
        n.SetLocalPosition(f.Vector3("position", n.localPosition()));
        // Rotation starts from zero angles when absent, while tag, position and scale keep what
        // the new node already has.
        n.SetLocalEulerAngles(f.Vector3("rotation", Vec3(0.0f)));
        n.SetLocalScale(f.Vector3("scale", n.localScale()));
    }

    void ReadRect(Node& n, const json& j, const std::string& path) {
        TemplateFields f(j, m_file, path, "rect");
        // Tested before the first read, so a "rect" that is a list or a number gets a clear
        // message.
        if (!j.is_object()) f.Fail("must be an object");
        auto* rt = n.AddComponent<RectTransform>();
        rt->anchorMin = f.Vector2("anchorMin", rt->anchorMin);
        rt->anchorMax = f.Vector2("anchorMax", rt->anchorMax);
        rt->pivot = f.Vector2("pivot", rt->pivot);
        rt->anchoredPosition = f.Vector2("anchoredPosition", rt->anchoredPosition);
        rt->sizeDelta = f.Vector2("sizeDelta", rt->sizeDelta);
        // The offsets are an alternative way to place the edges and are applied after anchors,
        // position and size. They are skipped when absent, because the zero fallback would
        // otherwise be applied as a real offset.
        if (f.Has("offsetMin")) rt->SetOffsetMin(f.Vector2("offsetMin", Vec2(0.0f)));
        if (f.Has("offsetMax")) rt->SetOffsetMax(f.Vector2("offsetMax", Vec2(0.0f)));
        f.CheckAllUsed();
    }

    // For each entry: find the reader by type, let it add and fill the component, check for
    // leftover fields, then collect the references. Entries are handled in list order, so
    // components are added in that order. A type that appears twice simply runs its reader twice.
    void ReadComponents(Node& n, const json& list, const std::string& path) {
        if (!list.is_array()) Fail(path, "\"components\" must be a list");
        auto& readers = ReadersWithBuiltins();
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                Fail(path, "every component needs a \"type\" text");
            const std::string type = entry["type"].get<std::string>();
            auto it = readers.find(type);
            if (it == readers.end()) Fail(path, "unknown component type '" + type + "'");
            TemplateFields f(entry, m_file, path, type);
            it->second(n, f);
            f.CheckAllUsed();
            // The fields object ends with this round of the loop, so its references are moved out
            // together with the node they start from.
            for (auto& d : f.deferred()) m_pending.push_back({Ref<Node>(&n), path, std::move(d)});
        }
    }

    // Follows a path step by step from the node that holds the component, not from the root. From
    // "Menu/Bar/Fill", the path "../Handle" goes up to Bar and then down to its Handle. An empty
    // path means the node itself.
    void Resolve(Pending& p) {
        Node* target = p.owner.get();
        std::string rest = p.ref.path;
        while (target && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string part = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            // Empty parts are skipped like ".", so a leading or doubled slash changes nothing, and
            // a path starting with a slash is still relative.
            if (part.empty() || part == ".") continue;
            target = part == ".." ? target->parent() : target->Find(part);
        }
        // A step that finds no node ends the loop with null and is reported here with the full
        // path as written; a node lacking the wanted component gets the separate message below.
        if (!target) Fail(p.ownerPath, "\"" + p.ref.field + "\" leads nowhere: '" + p.ref.path + "'");
        if (!p.ref.assign(target))
            Fail(p.ownerPath, "\"" + p.ref.field + "\": node '" + p.ref.path + "' has no " + p.ref.typeName);
    }

    std::string m_file;
    // The root's wanted state, kept here because the root itself stays inactive until Build has
    // finished.
    bool m_rootActive = true;
    std::vector<Pending> m_pending;
};

} // namespace

// A short name stands for a file in the UI folder: "Shop" loads "UI/Shop.json".
Node* UiTemplate::Instantiate(const std::string& name, Node* parent) { return InstantiateFile("UI/" + name + ".json", parent); }

// Needs a current engine, whose resources supply the text; a missing resource throws and does not
// return null.
Node* UiTemplate::InstantiateFile(const std::string& resourcePath, Node* parent) {
    const auto text = Engine::Current().resources().LoadText(resourcePath);
    if (!text) throw DataFileError(resourcePath, 0, "no such resource");
    return InstantiateText(*text, resourcePath, parent);
}

// fileName only labels error messages here and nothing is loaded from it, so any text can be built
// under any name.
Node* UiTemplate::InstantiateText(const std::string& text, const std::string& fileName, Node* parent) {
    const json doc = ParseJsonText(text, fileName);
    return Builder(fileName).Build(doc, parent);
}

// A type must be registered before a template using it is built, as ReadComponents refuses unknown
// types. Registering a name again replaces its reader, built-in ones included.
void UiTemplate::RegisterComponent(const std::string& type, ComponentReader reader) {
    ReadersWithBuiltins()[type] = std::move(reader);
}

bool UiTemplate::HasComponentType(const std::string& type) { return ReadersWithBuiltins().count(type) != 0; }

} // namespace engine

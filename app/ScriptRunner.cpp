#include "app/ScriptRunner.h"

#include <charconv>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/UiTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/WidgetTrace.h"
#include "framework/Fade.h"
#include "util/HierarchyUtility.h"

#if HAMSTER_DEBUG_TOOLS
#include "engine/gui/ImmediateGui.h"
#endif

namespace {

struct Shape {
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
};

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"wait", {1, 1, "wait N"}},
        {"waitfor", {1, 2, "waitfor NODE [FRAMES]"}},
        {"waitfor3d", {1, 2, "waitfor3d NODE [FRAMES]"}},
        {"load", {1, 1, "load TEMPLATE"}},
        {"tap", {1, 1, "tap NODE"}},
        {"tap3d", {1, 1, "tap3d NODE"}},
        {"touch", {2, 3, "touch X Y [FRAMES]"}},
        {"drag", {4, 5, "drag X1 Y1 X2 Y2 [FRAMES]"}},
        {"pinch", {4, 5, "pinch X Y FROM TO [FRAMES]"}},
        {"type", {2, SIZE_MAX, "type NODE TEXT"}},
        {"key", {1, 1, "key NAME"}},
        {"screenshot", {1, 1, "screenshot FILE"}},
        {"dump", {0, 1, "dump [FILE]"}},
        {"bounds", {1, 1, "bounds NODE"}},
        {"quit", {0, 1, "quit [CODE]"}},
    };
    return shapes;
}

bool ParseFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return !s.empty() && ec == std::errc() && p == e && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out, int min, int max) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return !s.empty() && ec == std::errc() && p == e && out >= min && out <= max;
}

// The blanks between words: the same set for splitting the words and for finding the text of a
// "type" step, so that both agree on where a word ends.
constexpr const char* kBlanks = " \t\v\f\r\n";

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    for (size_t b = s.find_first_not_of(kBlanks); b != std::string::npos; b = s.find_first_not_of(kBlanks, b)) {
        const size_t e = s.find_first_of(kBlanks, b);
        words.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
        b = e;
    }
    return words;
}

// The text after the first two words of a trimmed line, trimmed; empty when there is none.
std::string RestAfterTwoWords(const std::string& trimmed) {
    const size_t verbEnd = trimmed.find_first_of(kBlanks);
    const size_t nodeBegin = trimmed.find_first_not_of(kBlanks, verbEnd);
    const size_t nodeEnd = trimmed.find_first_of(kBlanks, nodeBegin);
    return nodeEnd == std::string::npos ? std::string() : Trim(trimmed.substr(nodeEnd));
}

// Checks the numbers of a step; returns the reason when one is not readable.
std::optional<std::string> CheckNumbers(const ScriptStep& s) {
    constexpr int kMaxFrames = 1000000;
    auto frames = [&](size_t i, int min) -> std::optional<std::string> {
        int n = 0;
        if (i < s.args.size() && !ParseInt(s.args[i], n, min, kMaxFrames))
            return "'" + s.args[i] + "' is not a frame count from " + std::to_string(min) + " to " + std::to_string(kMaxFrames);
        return std::nullopt;
    };
    auto coords = [&](size_t from, size_t to) -> std::optional<std::string> {
        for (size_t i = from; i < to && i < s.args.size(); ++i) {
            float f = 0.0f;
            if (!ParseFloat(s.args[i], f)) return "'" + s.args[i] + "' is not a number";
        }
        return std::nullopt;
    };
    if (s.verb == "wait") return frames(0, 0);
    if (s.verb == "waitfor" || s.verb == "waitfor3d") return frames(1, 1);
    if (s.verb == "touch") return coords(0, 2) ? coords(0, 2) : frames(2, 0);
    if (s.verb == "drag" || s.verb == "pinch") return coords(0, 4) ? coords(0, 4) : frames(4, 1);
    if (s.verb == "key" && !engine::KeyCodeFromName(s.args[0])) return "no key named '" + s.args[0] + "'";
    if (s.verb == "quit" && !s.args.empty()) {
        int code = 0;
        if (!ParseInt(s.args[0], code, 0, 255)) return "'" + s.args[0] + "' is not an exit code from 0 to 255";
    }
    return std::nullopt;
}

float F(const std::string& s) {
    float f = 0.0f;
    ParseFloat(s, f);
    return f;
}

int I(const std::vector<std::string>& args, size_t i, int fallback) {
    int n = fallback;
    if (i < args.size()) ParseInt(args[i], n, 0, 1000000);
    return n;
}

// The UI node a step names: a path from a top-level node, or the first active node of that
// name with a rectangle, in pre-order over the scene.
engine::Node* FindUiNode(const std::string& name, std::string& why) {
    if (name.find('/') != std::string::npos) {
        std::stringstream ss(name);
        std::string part;
        engine::Node* cur = nullptr;
        bool first = true;
        while (std::getline(ss, part, '/')) {
            if (part.empty()) continue;
            if (first) {
                for (const auto& r : engine::Engine::Current().roots())
                    if (r->name() == part) { cur = r.get(); break; }
                first = false;
            } else if (cur) {
                cur = cur->Find(part);
            }
            if (!cur) break;
        }
        if (!cur) why = "no node at the path '" + name + "'";
        else if (!cur->activeInHierarchy()) why = "the node '" + name + "' is not active";
        return cur && cur->activeInHierarchy() ? cur : nullptr;
    }
    engine::Node* found = nullptr;
    bool inactive = false;
    HierarchyUtility::TraverseGameObject(nullptr, [&](engine::Node* n) {
        if (found || n->name() != name || !engine::RectOf(n)) return;
        if (n->activeInHierarchy()) found = n;
        else inactive = true;
    });
    if (!found) why = inactive ? "the UI node '" + name + "' is not active" : "no UI node named '" + name + "'";
    return found;
}

// Whether one node lies at or below the other.
bool OnePathFromTheOther(const engine::Node* a, const engine::Node* b) {
    for (const engine::Node* n = a; n; n = n->parent())
        if (n == b) return true;
    for (const engine::Node* n = b; n; n = n->parent())
        if (n == a) return true;
    return false;
}

// A screen overlay (a fade) that is drawn after the node's canvas and still covers it, or null.
const Fade* CoveringOverlay(const engine::Node* node) {
    const engine::Canvas* canvas = engine::RootCanvasOf(node);
    const engine::Camera* cam = canvas ? canvas->renderCamera() : nullptr;
    if (!cam) return nullptr;  // an overlay canvas is drawn over every camera
    const Fade* found = nullptr;
    HierarchyUtility::TraverseGameObject(nullptr, [&](engine::Node* n) {
        const Fade* f = found ? nullptr : n->GetComponent<Fade>();
        if (f && f->m_alpha > 0.0f && f->m_cam && f->m_cam->isActiveAndEnabled() && f->m_cam->depth > cam->depth)
            found = f;
    });
    return found;
}

// The place of every graphic of the live canvases in the frame's drawing order, back to front.
std::map<const engine::Graphic*, size_t> DrawOrder() {
    std::map<const engine::Graphic*, size_t> order;
    for (const engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder())
        for (const engine::Graphic* g : canvas->graphicsInDrawOrder()) order.emplace(g, order.size());
    return order;
}

// Why the player could not yet see or touch the active UI node; none once they can: its
// canvas groups let it show (alpha above 0), no screen overlay covers it, and the front-most
// raycast target at its centre is of its own line of nodes or drawn under it, so a tap there
// reaches it.
std::optional<std::string> WhyNotPlayable(engine::Node* node, const std::string& name) {
    if (engine::CanvasGroup::AlphaOf(node) <= 0.0f) return "the UI node '" + name + "' is not drawn (its alpha is 0)";
    if (const Fade* cover = CoveringOverlay(node))
        return "the UI node '" + name + "' is under the screen overlay '" + cover->node()->name() + "'";
    engine::EventSystem* events = engine::EventSystem::Find();
    engine::RectTransform* rect = engine::RectOf(node);
    if (!events || !rect) return std::nullopt;
    engine::Canvas::ForceUpdateCanvases();
    const auto center = engine::ScreenCenterOf(*rect);
    if (!center) return "the UI node '" + name + "' is not on a canvas";
    const std::vector<engine::RaycastResult> hits = events->RaycastAll(*center);
    if (hits.empty() || OnePathFromTheOther(hits.front().node.get(), node)) return std::nullopt;
    // A label takes no touch itself: what lies under it is no cover.
    const engine::Graphic* own = node->GetComponent<engine::Graphic>();
    const auto order = DrawOrder();
    const auto mine = order.find(own), top = order.find(hits.front().graphic);
    if (!own || mine == order.end() || (top != order.end() && top->second < mine->second)) return std::nullopt;
    return "the UI node '" + name + "' is covered by '" + hits.front().node->name() + "'";
}

// The widget that a tap at the screen point would press, or null. A tap there reaches the
// stage as well, so a script must not take it for a tap on the stage alone.
engine::Node* WidgetAt(const engine::Vec2& point) {
    engine::EventSystem* events = engine::EventSystem::Find();
    if (!events) return nullptr;
    engine::Canvas::ForceUpdateCanvases();
    for (engine::Node* n = events->HitTest(point); n; n = n->parent())
        if (auto* s = n->GetComponent<engine::Selectable>(); s && s->isActiveAndEnabled()) return n;
    return nullptr;
}

// The screen point of the first active 3D node of that name that the main camera sees, in pre-order
// over the scene, and that no widget covers; none, with the reason, when there is no main camera,
// no such node in view, or a widget over it.
std::optional<engine::Vec2> ScreenPointOf3dNode(const std::string& name, std::string& why) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        why = "no main camera is on";
        return std::nullopt;
    }
    std::optional<engine::Vec2> found;
    bool named = false;
    HierarchyUtility::TraverseGameObject(nullptr, [&](engine::Node* n) {
        if (found || n->name() != name || engine::RectOf(n) || !n->activeInHierarchy()) return;
        named = true;
        const engine::Vec3 p = cam->WorldToScreenPoint(n->position());
        const bool inView = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < float(engine::Screen::width()) &&
                            p.y < float(engine::Screen::height());
        if (inView) found = engine::Vec2(p.x, p.y);
    });
    if (!found) {
        why = named ? "the 3D node '" + name + "' is out of the main camera's view" : "no active 3D node named '" + name + "'";
        return std::nullopt;
    }
    if (engine::Node* widget = WidgetAt(*found)) {
        why = "the 3D node '" + name + "' is behind the widget '" + widget->name() + "'";
        return std::nullopt;
    }
    return found;
}

// The first active node of the name anywhere in the scene, in pre-order.
engine::Node* FindActiveNode(const std::string& name) {
    engine::Node* found = nullptr;
    HierarchyUtility::TraverseGameObject(nullptr, [&](engine::Node* n) {
        if (!found && n->name() == name && n->activeInHierarchy()) found = n;
    });
    return found;
}

// The world box of the drawn renderers at and below the node; none when nothing is drawn there.
std::optional<engine::Bounds> DrawnBoundsOf(engine::Node* node) {
    std::optional<engine::Bounds> box;
    for (engine::Renderer* r : node->GetComponentsInChildren<engine::Renderer>(false)) {
        if (!r->isActiveAndEnabled()) continue;
        const engine::Bounds b = r->bounds();
        if (box) box->Encapsulate(b);
        else box = b;
    }
    return box;
}

// "bounds NODE ...": the box and its corners' screen rectangle through the main camera.
std::optional<std::string> BoundsLine(const std::string& name, std::string& why) {
    engine::Node* node = FindActiveNode(name);
    if (!node) {
        why = "no active node named '" + name + "'";
        return std::nullopt;
    }
    const std::optional<engine::Bounds> box = DrawnBoundsOf(node);
    if (!box) {
        why = "nothing is drawn at or below '" + name + "'";
        return std::nullopt;
    }
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        why = "no main camera";
        return std::nullopt;
    }
    const engine::Vec3 lo = box->min(), hi = box->max();
    engine::Vec2 s0(0.0f), s1(0.0f);
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const engine::Vec2 p(cam->WorldToScreenPoint(corner));
        s0 = i == 0 ? p : glm::min(s0, p);
        s1 = i == 0 ? p : glm::max(s1, p);
    }
    std::ostringstream line;
    line << "bounds " << name << " " << s0.x << " " << s0.y << " " << s1.x << " " << s1.y << " " << lo.x << " " << lo.y
         << " " << lo.z << " " << hi.x << " " << hi.y << " " << hi.z << "\n";
    return line.str();
}

} // namespace

ScriptRunner::ScreenshotHandler& ScriptRunner::Handler() {
    static ScreenshotHandler handler;
    return handler;
}

std::optional<std::vector<ScriptStep>> ScriptRunner::Parse(const std::string& text, const std::string& file, std::string& error) {
    std::vector<ScriptStep> steps;
    std::stringstream lines(text);
    std::string raw;
    for (int line = 1; std::getline(lines, raw); ++line) {
        std::string body = raw;
        const std::string trimmed = Trim(body);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        ScriptStep s;
        s.line = line;
        auto fail = [&](const std::string& reason) {
            error = "script " + file + ":" + std::to_string(line) + ": " + reason + ": '" + trimmed + "'";
            return std::nullopt;
        };
        std::vector<std::string> words = Words(trimmed);
        s.verb = words.front();
        s.args.assign(words.begin() + 1, words.end());
        if (s.verb == "tap") {
            // A node name with a blank in it is written in double quotes.
            const std::string after = Trim(trimmed.substr(s.verb.size()));
            if (!after.empty() && after.front() == '"') {
                const size_t close = after.find('"', 1);
                if (close == std::string::npos) return fail("the quoted node name has no closing quote");
                s.args = Words(after.substr(close + 1));
                s.args.insert(s.args.begin(), after.substr(1, close - 1));
            }
        }
        const auto shape = Shapes().find(s.verb);
        if (shape == Shapes().end()) return fail("unknown step '" + s.verb + "'");
        if (s.args.size() < shape->second.minArgs || s.args.size() > shape->second.maxArgs)
            return fail(std::string("the step reads \"") + shape->second.usage + "\"");
        if (const auto why = CheckNumbers(s)) return fail(*why);
        if (s.verb == "type") {
            // The text is everything after the node, as written.
            std::string rest = RestAfterTwoWords(trimmed);
            if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
            s.rest = rest;
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

ScriptRunner::ScriptRunner(std::string file, std::vector<ScriptStep> steps, std::ostream& out, std::ostream& err)
    : m_file(std::move(file)), m_steps(std::move(steps)), m_out(out), m_err(err) {
    m_traceListener = engine::WidgetTrace::Get().onEvent.AddListener([this](const engine::WidgetEvent& e) {
        m_out << "ui: " << e.kind << " " << HierarchyUtility::GetAbsoluteNodePath(e.node.get());
        if (!e.value.empty()) m_out << " " << e.value;
        m_out << "\n";
        m_out.flush();
    });
}

ScriptRunner::~ScriptRunner() {
    if (auto* t = engine::Engine::HasCurrent() ? &engine::WidgetTrace::Get() : nullptr) t->onEvent.RemoveListener(m_traceListener);
}

bool ScriptRunner::Fail(const ScriptStep& s, const std::string& reason) {
    m_err << "hamster: script " << m_file << ":" << s.line << ": " << reason << "\n";
    m_exitCode = 2;
    return false;
}

void ScriptRunner::WaitForGestures() {
    // The gesture's last frame must run, and its handlers with it, before the next step.
    m_wait = engine::Input::Get().pendingGestureFrames();
}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    if (m_wait > 0) {
        --m_wait;
        return Status::Running;
    }
    if (m_waitFor) {
        std::string why;
        const std::string& name = m_waitFor->step.args[0];
        bool there = false;
        if (m_waitFor->in3d) {
            there = ScreenPointOf3dNode(name, why).has_value();
        } else if (engine::Node* node = FindUiNode(name, why)) {
            const std::optional<std::string> notYet = WhyNotPlayable(node, name);
            if (notYet) why = *notYet;
            there = !notYet;
        }
        if (!there) {
            if (m_waitFor->framesLeft-- > 0) return Status::Running;
            Fail(m_waitFor->step, why + " after " + std::to_string(I(m_waitFor->step.args, 1, kDefaultWaitForFrames)) +
                                      " frames");
            return Status::Failed;
        }
        m_waitFor.reset();
    }
    if (m_typing) {
        const Typing t = std::exchange(m_typing, std::nullopt).value();
        if (!t.field || !t.field->isFocused()) {
            Fail(t.step, "the input field '" + t.step.args[0] + "' did not take the focus");
            return Status::Failed;
        }
        engine::Input::Get().TypeText(t.text + "\n");
        return Status::Running;  // this frame takes the text
    }
    while (m_next < m_steps.size()) {
        const ScriptStep& s = m_steps[m_next++];
        if (!Run(s)) return Status::Failed;
        if (m_quit) return Status::Finished;
        if (m_wait > 0) {
            --m_wait;  // this coming frame is the first one waited
            return Status::Running;
        }
        if (m_waitFor) return BeforeFrame();  // the node may be there already
    }
    return Status::Finished;
}

#if HAMSTER_DEBUG_TOOLS
// Taps the immediate-mode button of that caption drawn in the last pass; false when none was.
static bool PressImmediateButton(const std::string& caption) {
    engine::ImmediateGui* gui = engine::ImmediateGui::Find();
    return gui && gui->PressButton(caption);
}
#endif

bool ScriptRunner::Run(const ScriptStep& s) {
    engine::Input& in = engine::Input::Get();
    const auto& a = s.args;
    if (s.verb == "wait") {
        m_wait = I(a, 0, 0);
    } else if (s.verb == "waitfor") {
        m_waitFor = WaitFor{s, I(a, 1, kDefaultWaitForFrames)};
    } else if (s.verb == "waitfor3d") {
        m_waitFor = WaitFor{s, I(a, 1, kDefaultWaitForFrames), true};
    } else if (s.verb == "load") {
        try {
            // Kept across the start-up chain's scene loads, which would take it away.
            engine::UiTemplate::Instantiate(a[0])->MarkPersistent();
        } catch (const std::exception& e) {
            return Fail(s, e.what());
        }
    } else if (s.verb == "tap" || s.verb == "type") {
        std::string why;
        engine::Node* n = FindUiNode(a[0], why);
#if HAMSTER_DEBUG_TOOLS
        // No node of that name: a debug panel's button of that caption.
        if (!n && s.verb == "tap" && PressImmediateButton(a[0])) {
            WaitForGestures();
            return true;
        }
#endif
        if (!n) return Fail(s, why);
        auto* field = n->GetComponent<engine::InputField>();
        if (s.verb == "type" && !field) return Fail(s, "the node '" + a[0] + "' has no input field");
        engine::Canvas::ForceUpdateCanvases();
        const auto center = engine::ScreenCenterOf(*engine::RectOf(n));
        if (!center) return Fail(s, "the node '" + a[0] + "' is not on a canvas");
        in.Tap(*center);
        WaitForGestures();
        // The text follows once the tap has given the field the focus.
        if (s.verb == "type") m_typing = Typing{engine::Ref<engine::InputField>(field), s.rest, s};
    } else if (s.verb == "tap3d") {
        std::string why;
        const auto at = ScreenPointOf3dNode(a[0], why);
        if (!at) return Fail(s, why);
        in.Tap(*at);
        WaitForGestures();
    } else if (s.verb == "touch") {
        in.Hold(engine::Vec2(F(a[0]), F(a[1])), I(a, 2, 0));
        WaitForGestures();
    } else if (s.verb == "drag") {
        in.Drag(engine::Vec2(F(a[0]), F(a[1])), engine::Vec2(F(a[2]), F(a[3])), I(a, 4, 10));
        WaitForGestures();
    } else if (s.verb == "pinch") {
        in.Pinch(engine::Vec2(F(a[0]), F(a[1])), F(a[2]), F(a[3]), I(a, 4, 10));
        WaitForGestures();
    } else if (s.verb == "key") {
        in.KeyPress(*engine::KeyCodeFromName(a[0]));
        WaitForGestures();
    } else if (s.verb == "screenshot") {
        std::string error = "no renderer is present";
        if (!Handler() || !Handler()(a[0], error)) {
            m_err << "hamster: script " << m_file << ":" << s.line << ": screenshot: " << error << "\n";
            m_screenshotFailed = true;
        }
    } else if (s.verb == "dump") {
        const std::string text = engine::DumpAllCanvases();
        if (a.empty()) {
            m_out << text;
            m_out.flush();
        } else {
            std::ofstream f(a[0], std::ios::binary);
            f << text;
            if (!f) return Fail(s, "cannot write '" + a[0] + "'");
        }
    } else if (s.verb == "bounds") {
        std::string why;
        const std::optional<std::string> line = BoundsLine(a[0], why);
        if (!line) return Fail(s, why);
        m_out << *line;
        m_out.flush();
    } else if (s.verb == "quit") {
        m_exitCode = I(a, 0, 0);
        m_quitWithCode = !a.empty();
        m_quit = true;
    }
    return true;
}

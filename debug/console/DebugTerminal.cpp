/*
 * Runs typed commands against the hamsters' materials and collects the answers in m_screen. The
 * constructor fills m_cmddic with one handler per command word; cmd splits the line, finds the
 * handler by the first word and hands it the whole word list. DrawPanel shows the collected text
 * and feeds the input field to cmd.
 */
#include "debug/console/DebugTerminal.h"

#include <sstream>

#include "debug/DebugPrimary.h"
#include "debug/DebugSaveKey.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "util/ParseUtil.h"

namespace {

// Gives null for a missing renderer, which List and Set answer with a message. The pointer does
// not own the material, so it is fetched for each command and not kept.
engine::Material* MaterialOf(engine::SkinnedMeshRenderer* r) { return r ? r->material().get() : nullptr; }

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // Runs of blanks separate words without making empty ones, and a blank line gives an empty
    // list, which cmd reports.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string VectorText(const engine::Vec4& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
    return s.str();
}

}  // namespace

const std::vector<std::string>& DebugTerminal::Parameters() {
    static const std::vector<std::string> names{"_Color",     "_Factor",   "_SFactor",  "_Glossiness",
                                                "_Metallic",  "_FurLength", "_Cutoff",   "_CutoffEnd",
                                                "_EdgeFade",  "_Gravity",   "_GravityStrength"};
    return names;
}

DebugTerminal::DebugTerminal() {
    // The renderer is looked up when the command runs, so a hamster that appears after the console
    // was built is still found.
    m_cmddic["mm"] = [this](const std::vector<std::string>&) { List(MaterialOf(G::main_animal_renderer()), "main"); };
    m_cmddic["em"] = [this](const std::vector<std::string>&) { List(MaterialOf(G::event_animal_renderer()), "event"); };
    m_cmddic["mms"] = [this](const std::vector<std::string>& w) { Set(MaterialOf(G::main_animal_renderer()), w); };
    m_cmddic["ems"] = [this](const std::vector<std::string>& w) { Set(MaterialOf(G::event_animal_renderer()), w); };
    m_cmddic["di"] = [this](const std::vector<std::string>&) { DeviceInfo(); };
}

DebugTerminal::~DebugTerminal() {
    // Another console may have taken over V since, and its pointer must stay.
    if (V == this) V = nullptr;
}

bool DebugTerminal::bFixShow() { return DebugPrimary::USE_TERMFIXSHOWDBGGUI().m_use(); }

void DebugTerminal::Print(const std::string& message) { m_screen += kError + message + NL; }

void DebugTerminal::cmd(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    if (words.empty()) {
        Print("cmd is null");
        return;
    }
    const auto it = m_cmddic.find(words.front());
    if (it == m_cmddic.end()) {
        Print("cmd unknown:" + text);
        return;
    }
    // The command word stays at index 0, so the handlers find their arguments from index 1 on.
    it->second(words);
}

void DebugTerminal::List(engine::Material* material, const char* who) {
    if (!material) {
        Print(std::string("no ") + who + " hamster");
        return;
    }
    for (const std::string& p : Parameters()) {
        // A material without this parameter is passed over, so a listing can be shorter than
        // Parameters().
        if (!material->HasProperty(p)) continue;
        // "_Color" is read as a four-part vector and the others as a single float. A new vector
        // parameter needs a case here.
        const std::string value = p == "_Color" ? VectorText(material->GetColor(p)) : std::to_string(material->GetFloat(p));
        Print(p + "=" + value);
    }
}

void DebugTerminal::Set(engine::Material* material, const std::vector<std::string>& words) {
    // The command word, the parameter and the number make three words; the accesses to words[1]
    // and words[2] below rely on this check.
    if (words.size() < 3) {
        Print("*ERROR* Please check val");
        return;
    }
    const std::string& which = words[1];
    // Only the beginning counts: "mms sf 0.5" sets "_SFactor" and "mms factor 2" sets "_Factor",
    // while "mms x 1" matches neither and is refused.
    const char* property = which.rfind("sf", 0) == 0 ? "_SFactor" : which.rfind("f", 0) == 0 ? "_Factor" : nullptr;
    const std::optional<double> value = ParseUtil::TryParseDouble(words[2]);
    if (!property || !value) {
        Print("*ERROR* Please check val");
        return;
    }
    if (!material) {
        Print("no hamster");
        return;
    }
    material->SetFloat(property, static_cast<float>(*value));
    Print(std::string("* Changed ") + property + "=" + words[2]);
}

void DebugTerminal::DeviceInfo() {
    // The engine knows no battery: the level reads as unknown (-100 %).
    Print("model=" + engine::Screen::deviceModel() + " type=Handheld battery=-100% dpi=" +
          std::to_string(static_cast<int>(engine::Screen::dpi())));
}

void DebugTerminal::DrawPanel() {
    if (!m_displaying && !bFixShow()) return;
    if (gui().BeginArea("DebugTerminal", WholeScreen())) {
        gui().Label(m_screen);
        gui().TextField("cmd", m_cmd);
        if (gui().Button("cmd")) {
            cmd(m_cmd);
            // Cleared only after the call, because cmd works on a reference to this same string.
            m_cmd.clear();
        }
    }
    // Called whether or not BeginArea returned true.
    gui().EndArea();
}

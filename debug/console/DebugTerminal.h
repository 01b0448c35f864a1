#pragma once
// A text console over the hamsters' materials and the device: cmd(text) runs the command named
// by the text's first word and appends its answer to the screen text.
//   "mm" / "em"            list the main / event hamster's material parameters
//   "mms" / "ems" f|sf N   set "_Factor" (f...) or "_SFactor" (sf...) to N
//   "di"                   the device's model, type, battery level and dots per inch
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debug/panels/DebugPanel.h"

namespace engine {
class Material;
}

class DebugTerminal : public DebugPanel {
public:
    static inline DebugTerminal* V = nullptr;
    static constexpr const char* NL = "\n";
    static constexpr const char* kError = "error :";
    // The material parameters the listings show, in order.
    static const std::vector<std::string>& Parameters();

    bool m_displaying = false;
    std::string m_cmd;
    std::string m_screen;
    std::map<std::string, std::function<void(const std::vector<std::string>&)>> m_cmddic;

    DebugTerminal();
    ~DebugTerminal() override;
    void Start() override { V = this; }

    // Runs one command line.
    void cmd(const std::string& text);
    // Whether the console always shows (USE_TERMFIXSHOWDBGGUI).
    static bool bFixShow();

protected:
    void DrawPanel() override;

private:
    void Print(const std::string& message);
    void List(engine::Material* material, const char* who);
    void Set(engine::Material* material, const std::vector<std::string>& words);
    void DeviceInfo();
};

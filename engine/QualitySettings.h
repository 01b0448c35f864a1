#pragma once
// The engine's quality levels, chosen by name: "Low" and "High" (the default). A level sets
// what drawing may cost: shadows and the shadow map's size, texture filtering, the bones that
// move a vertex and the fur's shells. The renderer reads the level in force at every frame it
// draws, so a change shows in the next picture; the costly parts (the shadow map) are remade
// at once when asked, else when the renderer next needs them.
//
//   engine::QualitySettings::Get().SetQualityLevel("Low");
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

struct QualityLevel {
    std::string name;
    bool shadows = true;
    int shadowMapSize = 1024;     // pixels along each side
    bool trilinear = true;        // blend between mipmaps where a texture asks for it
    float anisotropy = 4.0f;      // at grazing angles; 1 is none
    int bonesPerVertex = 4;       // 1 .. 4
    int furShells = 12;           // fur layers drawn over the skin
};

class QualitySettings {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Render;

    // The settings of the running engine, at the default level, made on first use.
    static QualitySettings& Get();

    // The levels by index, lowest first.
    static const std::vector<QualityLevel>& levels();
    // The names of the levels, lowest first.
    static std::vector<std::string> names();

    // Selects the level of that name; `applyExpensiveChanges` remakes costly resources at once.
    // False, changing nothing, when no level has the name.
    bool SetQualityLevel(const std::string& name, bool applyExpensiveChanges = true);
    // Selects by index; false, changing nothing, for an index outside the levels.
    bool SetQualityLevel(int index, bool applyExpensiveChanges = true);
    int GetQualityLevel() const { return m_index; }
    const QualityLevel& current() const;
    // Grows with every change, so a renderer sees that the level changed.
    unsigned version() const { return m_version; }
    // Whether the last change asked for the costly resources to be remade at once.
    bool expensiveChangesPending() const { return m_expensivePending; }
    void ClearExpensiveChanges() { m_expensivePending = false; }

    void OnFrame() {}

private:
    int m_index = 1;
    unsigned m_version = 0;
    bool m_expensivePending = false;
};

}  // namespace engine

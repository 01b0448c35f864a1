#include "engine/QualitySettings.h"

#include "engine/ui/PerEngine.h"

namespace engine {

QualitySettings& QualitySettings::Get() { return PerEngine<QualitySettings>::Get(); }

const std::vector<QualityLevel>& QualitySettings::levels() {
    // Low: no shadows, plain mipmaps, two bones per vertex and a short fur. High blends
    // between mipmaps but samples no more than that: on the software rasterizer anisotropic
    // sampling cost a third of a frame for a floor hardly sharper at the cage's distances.
    static const std::vector<QualityLevel> table = {
        {"Low", false, 512, false, 1.0f, 2, 4},
        {"High", true, 512, true, 1.0f, 4, 12},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& l : levels()) out.push_back(l.name);
    return out;
}

bool QualitySettings::SetQualityLevel(const std::string& name, bool applyExpensiveChanges) {
    const auto& table = levels();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return SetQualityLevel(static_cast<int>(i), applyExpensiveChanges);
    return false;
}

bool QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || static_cast<size_t>(index) >= levels().size()) return false;
    if (index != m_index) {
        m_index = index;
        ++m_version;
    }
    if (applyExpensiveChanges) m_expensivePending = true;
    return true;
}

const QualityLevel& QualitySettings::current() const { return levels()[static_cast<size_t>(m_index)]; }

}  // namespace engine

#include "stage/ToiletControl.h"

#include <algorithm>
#include <utility>

#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/SettingsSaves.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/RandomUtil.h"

ToiletControl::~ToiletControl() {
    if (V == this) V = nullptr;
}

void ToiletControl::Start() {
    V = this;
    m_mode = Mode::none;
    const auto text =
        engine::Engine::Current().resources().LoadText(std::string(SettingIni::FOLDER) + SettingIni::TOILET);
    if (!text) Debug::LogError(std::string("Settings not found: ") + SettingIni::FOLDER + SettingIni::TOILET);
    m_poslist = ReadPositions(text.value_or(""));
    if (!m_root) m_root = engine::Ref<engine::Node>(engine::Node::Create("ToiletRoot", node()));
}

void ToiletControl::Show(bool b) {
    if (m_root) m_root->SetActive(b);
}

void ToiletControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    Serve();
}

int ToiletControl::GetSaveNum() {
    const auto saved = SettingsSaves::TOILETSINPOS();
    return saved ? static_cast<int>(saved->size()) : 0;
}

std::vector<engine::Vec3> ToiletControl::ReadPositions(const std::string& iniText) {
    const auto table = IniUtil::TryCreateHashtable(iniText);
    const auto sizeText = IniUtil::GetValueFromHashtable("inf", "size", table);
    // A count the table cannot hold in memory is a broken file, not a request for that many.
    const int size = std::clamp(ParseUtil::ParseInt(sizeText.value_or(""), 0), 0, 1000);
    std::vector<engine::Vec3> out;
    out.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        const auto v = IniUtil::GetValueFromHashtable("pos", "a" + std::to_string(i), table);
        engine::Vec3 p{0.0f};
        if (v) {
            const auto parts = ParseUtil::ParseFloatList(*v, 0.0f);
            if (parts.size() >= 3) p = engine::Vec3(parts[0], parts[1], parts[2]);
        }
        out.push_back(p);
    }
    return out;
}

bool ToiletControl::AddOne() {
    std::vector<int> used = SettingsSaves::TOILETSINPOS().value_or(std::vector<int>{});
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(m_poslist.size()); ++i)
        if (std::find(used.begin(), used.end(), i) == used.end()) free.push_back(i);
    if (free.empty()) return false;
    used.push_back(free[static_cast<size_t>(RandomUtil::GetInt(static_cast<int>(free.size()) - 1))]);
    SettingsSaves::set_TOILETSINPOS(used);
    return true;
}

void ToiletControl::Serve() {
    // The warning goes to the engine's log, where the debug log viewer shows it.
    if (m_mode == Mode::add && !AddOne())
        engine::Engine::Current().log().Write(engine::LogType::Warning, kNoMorePosition);
    // resume and destroy concern the mark objects only; the saved places stay as they are.
    m_mode = Mode::none;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

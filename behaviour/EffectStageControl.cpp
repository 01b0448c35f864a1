/*
 * Shows a visual effect for a requested emotion at a bone of the hamster. Start sorts the
 * templates by the number in their names and reads the bone table. A caller then fills in the
 * request, and LateUpdate hands the first matching template to Place. The copies gather under one
 * root node, which Stop destroys and the next Place makes anew.
 */
#include "behaviour/EffectStageControl.h"

#include <utility>

#include "engine/Layers.h"
#include "model/G.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

EffectStageControl::~EffectStageControl() {
    if (V == this) V = nullptr;
}

EmotionID EffectStageControl::EmotionOfName(const std::string& name) {
    static const std::pair<const char*, EmotionID> parts[] = {
        {"_01", EmotionID::love},     {"_02", EmotionID::happy}, {"_03", EmotionID::surprise},
        {"_04", EmotionID::fukigen},  {"_05", EmotionID::question}, {"_06", EmotionID::bikkuri},
        {"_07", EmotionID::angry},    {"_08", EmotionID::ase},   {"_09", EmotionID::ill},
    };
    // The first part in table order wins, wherever it stands in the name: "fx_03_01" gives love,
    // since "_01" is tried before "_03".
    for (const auto& [part, id] : parts)
        if (name.find(part) != std::string::npos) return id;
    return EmotionID::unknown;
}

void EffectStageControl::Start() {
    V = this;
    m_items.clear();
    for (const auto& p : m_prefabs) {
        if (!p) continue;
        Item item{p, EmotionOfName(p->name()), p->name()};
        if (item.bEmotion()) item.name = EnumUtil::ToString(item.emoID);
        m_items.push_back(item);
    }
    m_bones = m_ini.empty() ? std::nullopt : IniUtil::TryCreateHashtable(m_ini);
}

void EffectStageControl::LateUpdate() {
    if (!m_reqcb) return;  // no request
    for (const Item& item : m_items) {
        if (item.emoID != m_req) continue;
        Place(item);
        break;
    }
    // Reached without a matching template too, so the caller is answered although nothing was
    // shown. Target and callback are cleared before the call, which lets the callback itself place
    // a new request.
    m_target = {};
    std::exchange(m_reqcb, nullptr)();
}

void EffectStageControl::Place(const Item& item) {
    engine::Node* effect = engine::Node::Instantiate(item.prefab.get(), nullptr);
    HierarchyUtility::TraverseSetLayerMask(effect, engine::Layers::NameToLayer("Effect"));
    if (!m_root) m_root = engine::Ref<engine::Node>(engine::Node::Create(ROOT_NAME, node()));
    effect->SetParent(m_root.get(), true);
    effect->SetActive(true);
    const auto bone = IniUtil::GetValueFromHashtable(EnumUtil::ToString(m_req), "bone", m_bones);
    // Without a bone entry the effect stays where its template put it.
    if (!bone || bone->empty()) return;
    engine::Node* target = m_target ? m_target.get() : (m_eventOrMain ? G::event_animal.get() : G::main_animal.get());
    if (engine::Node* at = HierarchyUtility::FindGameObjectContains(target, *bone)) effect->SetPosition(at->position());
}

void EffectStageControl::Stop() {
    if (m_root) engine::Node::Destroy(m_root.get());
    m_root = {};
}

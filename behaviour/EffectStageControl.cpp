#include "behaviour/EffectStageControl.h"

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/assets/ObjectTemplate.h"
#include "model/G.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// The parts of a template name that give its emotion, tested in this order.
struct NamePart {
    const char* part;
    EmotionID id;
};
constexpr NamePart kNameParts[] = {{"_01", EmotionID::love},     {"_02", EmotionID::happy},   {"_03", EmotionID::surprise},
                                   {"_04", EmotionID::fukigen},  {"_05", EmotionID::question}, {"_06", EmotionID::bikkuri},
                                   {"_07", EmotionID::angry},    {"_08", EmotionID::ase},      {"_09", EmotionID::ill}};

}  // namespace

EffectStageControl::~EffectStageControl() {
    if (V == this) V = nullptr;
}

void EffectStageControl::Start() { m_nextfunc = ST(S_START); }

void EffectStageControl::LateUpdate() { Step(); }

EmotionID EffectStageControl::EmotionOfName(const std::string& templateName) {
    for (const NamePart& p : kNameParts)
        if (templateName.find(p.part) != std::string::npos) return p.id;
    return EmotionID::unknown;
}

void EffectStageControl::Stop() {
    if (engine::Node* root = m_root.get()) engine::Node::Destroy(root);
    m_root = nullptr;
}

void EffectStageControl::do_sandsmoke() {
    if (engine::Node* n = Place(FindNamed("_sandsmoke"), m_req)) StartRoutine(DestroyLater(n));
}

void EffectStageControl::do_odor() { Place(FindNamed("_odor"), m_req); }

void EffectStageControl::do_eat() {
    if (engine::Node* n = Place(FindNamed("_eat"), m_req)) StartRoutine(DestroyLater(n));
}

engine::Routine EffectStageControl::DestroyLater(engine::Ref<engine::Node> n) {
    co_await engine::WaitSeconds{SHORT_EFFECT_SECONDS};
    if (engine::Node* live = n.get()) engine::Node::Destroy(live);
}

const EffectStageControl::Item* EffectStageControl::FindEmotion(EmotionID e) const {
    for (const Item& i : m_items)
        if (i.emoID == e) return &i;
    return nullptr;
}

// Emotion items carry the emotion's name, so only the others are found by a part of a name.
const EffectStageControl::Item* EffectStageControl::FindNamed(const std::string& part) const {
    for (const Item& i : m_items)
        if (i.name.find(part) != std::string::npos) return &i;
    return nullptr;
}

engine::Node* EffectStageControl::TargetAnimal() const {
    if (engine::Node* t = m_target.get()) return t;
    return m_eventOrMain ? G::event_animal.get() : G::main_animal.get();
}

engine::Node* EffectStageControl::Place(const Item* item, EmotionID e) {
    if (!item || !item->obj) return nullptr;
    engine::Node* fx = item->obj->Instantiate(nullptr);
    if (!fx) return nullptr;
    HierarchyUtility::TraverseSetLayerMask(fx, engine::Layers::NameToLayer(LAYER_NAME));
    if (!m_root) m_root = engine::Node::Create(ROOT_NAME, node());
    fx->SetParent(m_root.get(), true);

    if (e == EmotionID::unknown) return fx;
    const std::optional<std::string> bone =
        m_bones ? IniUtil::GetValueFromHashtable(EnumUtil::ToString(e), "bone", *m_bones)
                : std::nullopt;
    if (!bone || bone->empty()) return fx;
    if (engine::Node* at = HierarchyUtility::FindGameObjectContains(TargetAnimal(), *bone)) fx->SetPosition(at->position());
    return fx;
}

void EffectStageControl::S_START(bool) { GoNextFrame(ST(S_SETINSTANCE)); }

void EffectStageControl::S_SETINSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_SETUP));
}

void EffectStageControl::S_SETUP(bool) {
    m_items.clear();
    for (const auto& t : m_templates) {
        if (!t) continue;
        Item item{t, EmotionOfName(t->name()), t->name()};
        if (item.bEmotion()) item.name = EnumUtil::ToString(item.emoID);
        m_items.push_back(std::move(item));
    }
    m_bones = IniUtil::TryCreateHashtable(m_ini);
    GoNextFrame(ST(S_WAITREQ));
}

void EffectStageControl::S_WAITREQ(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNow(ST(S_SHOWEFFECT));
}

void EffectStageControl::S_SHOWEFFECT(bool) {
    Place(FindEmotion(m_req), m_req);
    GoNow(ST(S_REQDONE));
}

void EffectStageControl::S_REQDONE(bool) {
    m_target = nullptr;
    std::function<void()> cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    if (cb) cb();
    GoNow(ST(S_WAITREQ));
}

void EffectStageControl::S_END(bool) {}

/*
 * Keeps the droppings marks of the stage: chooses free places, saves them, makes the marks and
 * removes them on a tap. The machine alternates between S_WAITREQ, which serves m_mode, and
 * S_WAITTOUCH, which tests taps; the add, resume and destroy states end in S_REQCB, which answers
 * the caller. A mark is known by its index in m_poslist, which also stands in m_uselist, in the
 * saved list and in the node's name. Loading and removal run as routines beside the machine.
 */
#include "stage/ToiletControl.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <utility>

#include "data/GAD.h"
#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "session/UIHomeControl.h"
#include "stage/ABControl.h"
#include "stage/ToiletAnimControl.h"
#include "stage/ToiletOnOff.h"
#include "util/HierarchyUtility.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/RandomUtil.h"

ToiletControl::~ToiletControl() {
    if (V == this) V = nullptr;
}

// --- Statics.

int ToiletControl::GetSaveNum() {
    // Counts the saved places, not the marks on the stage, so it is right before any resume;
    // nothing saved counts as 0.
    const auto saved = SettingsSaves::TOILETSINPOS();
    return saved ? static_cast<int>(saved->size()) : 0;
}

std::vector<engine::Vec3> ToiletControl::ReadPositions(const std::string& iniText) {
    const auto table = IniUtil::TryCreateHashtable(iniText);
    // The count comes from "size" in section "inf", the places from "pos": a size of 2 reads a0
    // and a1. A missing or unreadable count gives 0 and an empty list.
    const auto sizeText = IniUtil::GetValueFromHashtable("inf", "size", table);
    // A count the table cannot hold in memory is a broken file, not a request for that many.
    const int size = std::clamp(ParseUtil::ParseInt(sizeText.value_or(""), 0), 0, 1000);
    std::vector<engine::Vec3> out;
    out.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        // Appended, not joined: a literal joined to a temporary string draws a false -Wrestrict
        // warning from GCC 12 in optimised builds.
        std::string key = "a";
        key += std::to_string(i);
        const auto v = IniUtil::GetValueFromHashtable("pos", key, table);
        // A missing entry or one with fewer than three numbers still takes its slot, at the
        // origin. Skipping it would shift the later places, and saved indices would point to the
        // wrong ones.
        engine::Vec3 p{0.0f};
        if (v) {
            const auto parts = ParseUtil::ParseFloatList(*v, 0.0f);
            if (parts.size() >= 3) p = engine::Vec3(parts[0], parts[1], parts[2]);
        }
        out.push_back(p);
    }
    return out;
}

// Drops as many characters as OBJID has without comparing them; HitMark checks the prefix first.
// The rest must be a number to its last character: OBJID followed by 12 gives 12, while 12b or
// nothing gives INT_MIN, which is no valid index. The min keeps substr from throwing on a name
// shorter than OBJID.
int ToiletControl::IndexOfName(const std::string& name) {
    const std::string rest = name.substr(std::min(name.size(), std::string(OBJID).size()));
    int value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty()) return INT_MIN;
    return value;
}

void ToiletControl::Show(bool b) {
    // Without a root the call has no effect, and the wish is not remembered.
    if (engine::Node* root = m_root.get()) root->SetActive(b);
}

// --- The machine.

void ToiletControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void ToiletControl::S_INIT(bool) {
    V = this;
    const auto text =
        engine::Engine::Current().resources().LoadText(std::string(SettingIni::FOLDER) + SettingIni::TOILET);
    if (!text) Debug::LogError(std::string("Settings not found: ") + SettingIni::FOLDER + SettingIni::TOILET);
    m_poslist = ReadPositions(text.value_or(""));
    // A mode written before this state ran is dropped, so requests must come after the start.
    m_mode = Mode::none;
    if (!m_root) m_root = engine::Node::Create("toilet root", node());
    GoNextFrame(ST(S_WAITREQ));
}

void ToiletControl::S_WAITREQ(bool) {
    // A touch is in its Began phase for one frame, and this state runs between two S_WAITTOUCH
    // calls. Without the latch, a tap falling in this frame would be missed.
    if (auto t = NewTouch()) m_latched = t;
    switch (m_mode) {
        case Mode::add: return GoNextFrame(ST(S_ADD_FUN));
        case Mode::resume: return GoNextFrame(ST(S_RESUME));
        case Mode::destroy: return GoNextFrame(ST(S_REMOVE_ALL));
        default: return GoNextFrame(ST(S_WAITTOUCH));
    }
}

void ToiletControl::S_WAITTOUCH(bool) {
    std::optional<engine::Vec2> point = NewTouch();
    // A tap seen in this frame wins over the latched one, which counts only while touch control is
    // still on. It is cleared either way, so an old tap cannot hit a mark later.
    if (!point && G::touch_control_onoff) point = m_latched;
    m_latched.reset();
    if (point) {
        const std::optional<int> hit = HitMark(*point);
        m_tidx = hit.value_or(-1);
        if (hit) return GoNextFrame(ST(S_DEL_FUN));
    }
    GoNextFrame(ST(S_WAITREQ));
}

void ToiletControl::S_ADD_FUN(bool bFirst) {
    if (!TemplatesReady(bFirst)) return;  // the mark is still loading
    // TemplatesReady also turns true when loading failed, so the place is chosen and saved even if
    // no mark can be drawn.
    AddOne();
    GoNextFrame(ST(S_REQCB));
}

void ToiletControl::S_RESUME(bool bFirst) {
    if (!TemplatesReady(bFirst)) return;  // the mark is still loading
    // The saved list replaces the one in memory before the marks are made, so taps and removals
    // work on the same indices as the save.
    m_uselist = SettingsSaves::TOILETSINPOS().value_or(std::vector<int>{});
    for (int index : m_uselist) MakeMark(index);
    GoNextFrame(ST(S_REQCB));
}

void ToiletControl::S_REMOVE_ALL(bool) {
    // The saved list stays: the next resume makes the same marks again.
    m_uselist.clear();
    if (engine::Node* root = m_root.get()) {
        // The children are collected before the first is destroyed, so the loop by index does not
        // depend on how destruction changes the child list.
        std::vector<engine::Node*> marks;
        for (int i = 0; i < root->childCount(); ++i) marks.push_back(root->GetChild(i));
        for (engine::Node* n : marks) engine::Node::Destroy(n);
    }
    GoNextFrame(ST(S_REQCB));
}

void ToiletControl::S_REQCB(bool) {
    // Taken out first, so a request written inside the callback is served.
    auto cb = std::exchange(m_reqcb, nullptr);
    // Reset before the callback runs, so a mode set inside it is kept for S_WAITREQ.
    m_mode = Mode::none;
    if (cb) cb();
    GoNextFrame(ST(S_WAITREQ));
}

void ToiletControl::S_DEL_FUN(bool) {
    // The routine gets the index by value, so a later tap may change m_tidx while this removal is
    // still running.
    StartRoutine(RemoveMark(m_tidx));
    // The cleaning counts in the frame of the tap, not after the animation.
    CreditCleaning();
    GoNextFrame(ST(S_WAITTOUCH));
}

// --- Marks.

bool ToiletControl::TemplatesReady(bool bFirst) {
    // The first call uses a template that is already there or starts the loading; later calls only
    // poll the flag. Once set it stays set, so later requests pass at once.
    if (bFirst && !m_bTemplates) {
        if (m_prefab)
            m_bTemplates = true;
        else
            StartRoutine(LoadTemplates());
    }
    return m_bTemplates;
}

engine::Routine ToiletControl::LoadTemplates() {
    // The reference turns empty when the control is destroyed, which ends the wait below even if
    // no answer came.
    engine::Ref<ABControl> ab(ABControl::V);
    // Shared with the callback: the loader may answer after this routine has gone.
    auto pkg = std::make_shared<std::shared_ptr<engine::AssetPackage>>();
    auto done = std::make_shared<bool>(false);
    if (ab) {
        // The path and the source are written before the callback is stored, so they are in place
        // when the request is seen.
        ab->m_filepath = kPackage;
        ab->m_bRemote = false;
        ab->set_m_reqcb([ab, done, pkg] {
            *pkg = ab->m_retab;
            *done = true;
        });
        while (!*done && ab) co_await engine::NextFrame{};
    }
    // The package is null when there was no control or no answer with a package; both templates
    // then stay as they were. The effect may be missing on its own, and MakeMark then makes the
    // mark without it.
    if (*pkg) {
        m_prefab = (*pkg)->LoadAsset<engine::ObjectTemplate>(kMarkName);
        m_effect = (*pkg)->LoadAsset<engine::ObjectTemplate>(kEffectName);
    }
    // Without the mark the places are still kept and saved; only nothing is drawn.
    if (!m_prefab) Debug::LogError(std::string("ToiletControl: no mark in ") + kPackage);
    // Set whatever the outcome, or S_ADD_FUN and S_RESUME would wait forever after a failed load.
    m_bTemplates = true;
}

void ToiletControl::AddOne() {
    // The saved places are the occupied ones: the marks in memory may lag behind them (no resume
    // since start-up or the last destroy, or a list replaced with another hamster's), and saving
    // only those would lose droppings.
    m_uselist = SettingsSaves::TOILETSINPOS().value_or(std::vector<int>{});
    // Collects the indices not in use: with five places and 0 and 3 taken, free is 1, 2, 4, and a
    // pick of 1 gives place 2.
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(m_poslist.size()); ++i)
        if (std::find(m_uselist.begin(), m_uselist.end(), i) == m_uselist.end()) free.push_back(i);
    if (free.empty()) {
        // The warning goes to the engine's log, where the debug log viewer shows it.
        engine::Engine::Current().log().Write(engine::LogType::Warning, kNoMorePosition);
        return;
    }
    const int pick = RandomUtil::GetInt(static_cast<int>(free.size()) - 1);
    // The drawn index is checked before it is used, so an outside value costs this one mark
    // instead of reading past the list.
    if (pick < 0 || pick >= static_cast<int>(free.size())) {
        Debug::LogError(kDrawnIndexOutside);
        return;
    }
    m_uselist.push_back(free[static_cast<size_t>(pick)]);
    // Saved before the mark is made, because MakeMark may return null without a template while the
    // place must still count.
    SaveUseList();
    MakeMark(m_uselist.back());
}

// An index beyond the position list, as after the settings got shorter, is reported but still gets
// a mark, placed out of sight. The result is null without a template or a root.
engine::Node* ToiletControl::MakeMark(int index) {
    const bool placed = index >= 0 && index < static_cast<int>(m_poslist.size());
    if (!placed) Debug::LogError(kSavedIndexOutside);
    if (!m_prefab || !m_root) return nullptr;
    engine::Node* mark = m_prefab->Instantiate(m_root.get());
    // The name carries the index: HitMark reads it back from the name, and RemoveMark finds the
    // node by it.
    mark->SetName(OBJID + std::to_string(index));
    mark->SetPosition(placed ? m_poslist[static_cast<size_t>(index)] : kOutOfSight);
    auto* anim = mark->AddComponent<ToiletAnimControl>();
    // These fields can be filled after AddComponent, because Awake only chooses the first state
    // and m_sr is first read in a later update.
    anim->m_sr = HierarchyUtility::FindGameObject(mark, "SB_sr");
    anim->m_obj1 = HierarchyUtility::FindGameObject(mark, "SB_obj1");
    anim->m_obj2 = HierarchyUtility::FindGameObject(mark, "SB_obj2");
    if (m_effect) {
        engine::Node* effect = m_effect->Instantiate(mark);
        effect->SetLocalPosition(engine::Vec3(0.0f));
        effect->SetLocalRotation(engine::IdentityQuat());
        effect->SetLocalScale(engine::Vec3(1.0f));
        anim->m_effect = effect;
        // The odour sign blinks while the mark lies there.
        auto* blink = effect->AddComponent<ToiletOnOff>();
        if (effect->childCount() > 0) blink->m_obj1 = effect->GetChild(0);
    }
    // Done last, so the effect attached above gets the layer as well; HitMark casts its ray
    // against this layer only.
    HierarchyUtility::TraverseSetLayerMask(mark, engine::Layers::NameToLayer(kLayer));
    return mark;
}

// --- Taps.

std::optional<engine::Vec2> ToiletControl::NewTouch() {
    // Only the first frame of a single finger counts as a tap; a second finger on the screen or
    // touch control switched off gives none.
    if (!G::touch_control_onoff) return std::nullopt;
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() != 1) return std::nullopt;
    const engine::Touch& t = in.GetTouch(0);
    if (t.phase != engine::TouchPhase::Began) return std::nullopt;
    return t.position;
}

std::optional<int> ToiletControl::HitMark(const engine::Vec2& point) const {
    engine::Camera* cam = G::main_cam.get();
    const int layer = engine::Layers::NameToLayer(kLayer);
    // An unknown layer name gives a negative number, which must be caught before it is used in the
    // shift below.
    if (!cam || layer < 0) return std::nullopt;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vec3(point, 0.0f));
    const auto hit = engine::Physics::Raycast(ray, kRayLength, 1 << layer);
    engine::Node* col = hit ? hit->node.get() : nullptr;
    if (!col || col->name().find("obj") == std::string::npos) return std::nullopt;
    // The mark is expected exactly three levels above the node that was hit. A template with
    // another depth would make each tap a miss, as does a missing parent on the way.
    engine::Node* parent = col->parent();
    engine::Node* grand = parent ? parent->parent() : nullptr;
    engine::Node* mark = grand ? grand->parent() : nullptr;
    // A match of rfind at position 0 means that the name begins with OBJID.
    if (!mark || mark->name().rfind(OBJID, 0) != 0) return std::nullopt;
    const int index = IndexOfName(mark->name());
    // RemoveMark takes the index out of the list before it animates, so a second tap on a
    // vanishing mark misses. An INT_MIN from an unreadable name ends here too.
    if (std::find(m_uselist.begin(), m_uselist.end(), index) == m_uselist.end()) return std::nullopt;
    return index;
}

engine::Routine ToiletControl::RemoveMark(int index) {
    if (index < 0) {
        Debug::LogError(kNoRemovalIndex);
        co_return;
    }
    const auto it = std::find(m_uselist.begin(), m_uselist.end(), index);
    if (it == m_uselist.end()) {
        Debug::LogError(kRemovalIndexGone);
        co_return;
    }
    // The place is freed and saved before the animation, so quitting meanwhile does not bring the
    // mark back, and a new one may already take the place.
    m_uselist.erase(it);
    SaveUseList();
    if (PP* pp = G::pp()) pp->set_toiletnum(static_cast<int>(m_uselist.size()));
    // The node may be missing, for example when no template was loaded; the removal is already
    // saved, and only the animation is skipped.
    engine::Ref<engine::Node> mark(m_root ? HierarchyUtility::FindGameObject(m_root.get(), OBJID + std::to_string(index))
                                          : nullptr);
    SoundManager::PlaySE(SoundManager::SE_KIND::ENTER_L, 1.0f);
    engine::Ref<ToiletAnimControl> anim(mark ? mark->GetComponent<ToiletAnimControl>() : nullptr);
    if (anim) {
        auto done = std::make_shared<bool>(false);
        anim->m_reqcb = [done] { *done = true; };
        // A mark destroyed meanwhile (a destroy request) ends the wait.
        while (!*done && anim) co_await engine::NextFrame{};
    }
    // Tested again after the wait, because the mark may have been destroyed while its animation
    // ran.
    if (mark) engine::Node::Destroy(mark.get());
}

void ToiletControl::CreditCleaning() {
    // The mission is registered before the save, so the progress is part of what is written. The
    // icon is set only when a home control exists.
    G::mission().Register(GAD::ITID::item_mission_clean, false);
    if (UIHomeControl* home = UIUtil::GetHomeControl()) home->set_mission_newicon(true);
    PlayerPrefsUtil::Save();
    UIUtil::affect_param_im();
}

// Replaces the whole saved list, so m_uselist must hold every occupied place; AddOne therefore
// reads the saved list first.
void ToiletControl::SaveUseList() const { SettingsSaves::set_TOILETSINPOS(m_uselist); }

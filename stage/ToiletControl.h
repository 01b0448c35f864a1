#pragma once
// The droppings marks of the cage. It serves the mark requests (recreate the saved marks, add one
// at a free place, remove all), owns the marks below m_root and takes the taps that remove them:
// a removed mark jumps and fades, and its cleaning is credited at once. The occupied places
// survive restarts as SettingsSaves::TOILETSINPOS.
//
//   ToiletControl::V->m_mode = ToiletControl::Mode::add;
//   ToiletControl::V->m_reqcb = [this] { m_bAdded = true; };
//
// A touch that begins while the machine waits for requests is kept for the next tap test, so a
// tap is not lost to the machine's every-second-frame tap test. Each request's callback is taken
// out of its field before it is called, so a request written inside it is served.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/assets/ObjectTemplate.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

class ToiletControl : public engine::Component, public StateStepper<ToiletControl> {
public:
    using StateOwner = ToiletControl;
#define TOILETCONTROL_MODE_VALUES(X) X(none, 0) X(resume, 1) X(add, 2) X(destroy, 3)
    ENUM_CLASS(Mode, TOILETCONTROL_MODE_VALUES);

    // The warning logged when an add request finds every place taken.
    static constexpr const char* kNoMorePosition = "No more signboard position";
    // Error lines: a saved index without a place; a drawn index that is no place; a removal
    // without a valid index or list; a removal of an index no longer in the list.
    static constexpr const char* kSavedIndexOutside = "{01BFFDD0-6FFF-4157-B883-B440E28E6647}";
    static constexpr const char* kDrawnIndexOutside = "{B489719D-2432-4CD3-AE65-05E2C76F0B07}";
    static constexpr const char* kNoRemovalIndex = "{5DB889C2-17CD-43C4-BBE9-0DE109F493C2}";
    static constexpr const char* kRemovalIndexGone = "{1C98346A-6D7F-4C31-93DC-A75A9CE190EB}";
    // A mark's node name is this followed by its place index.
    static constexpr const char* OBJID = "SB_";
    static constexpr const char* kLayer = "Toilet";
    // The package of the mark and its effect, and their names in it.
    static constexpr const char* kPackage = "ham_stage/toilet_mark.fbx";
    static constexpr const char* kMarkName = "SB_";
    static constexpr const char* kEffectName = "SB_effect";
    // Where a mark without a place stands: far below the cage, out of sight.
    static inline const engine::Vec3 kOutOfSight{0.0f, -1000.0f, 0.0f};
    static constexpr float kRayLength = 100.0f;

    // The live controller, set when the machine enters S_INIT and cleared when it is destroyed.
    static inline ToiletControl* V = nullptr;

    ~ToiletControl() override;
    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }

    // The number of saved occupied places; 0 when none are stored.
    static int GetSaveNum();
    // The places of a settings text in the form of "toilet.ini": section "inf", key "size", and
    // section "pos", keys "a0", "a1", ... as "x,y,z" ((0,0,0) for a missing key).
    static std::vector<engine::Vec3> ReadPositions(const std::string& iniText);
    // The index a mark's node name carries after "SB_"; INT_MIN when it is no number.
    static int IndexOfName(const std::string& name);

    // Shows or hides every mark; hidden marks do not animate.
    void Show(bool b);

    // The request: m_mode, then the callback; m_mode returns to none after the answer.
    Mode m_mode = Mode::none;
    std::function<void()> m_reqcb;
    // The mark and its effect; loaded from the stage package when the first mark is made, unless
    // set before.
    std::shared_ptr<engine::ObjectTemplate> m_prefab;
    std::shared_ptr<engine::ObjectTemplate> m_effect;
    // Parent of every mark.
    engine::Ref<engine::Node> m_root;
    std::vector<engine::Vec3> m_poslist;
    // Occupied places in the order of occupation; only while the stage lives.
    std::vector<int> m_uselist;
    // The index of the mark last tapped; -1 after a tap that hit no valid mark.
    int m_tidx = -1;

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_WAITTOUCH(bool bFirst);
    void S_ADD_FUN(bool bFirst);
    void S_RESUME(bool bFirst);
    void S_REMOVE_ALL(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_DEL_FUN(bool bFirst);

    // Loads the templates when they are missing; m_bTemplates tells when that is over.
    engine::Routine LoadTemplates();
    bool TemplatesReady(bool bFirst);
    void AddOne();
    engine::Node* MakeMark(int index);
    // A single touch that began in this frame while stage touch is on.
    static std::optional<engine::Vec2> NewTouch();
    // The place index of the mark whose collider the ray through the point hits, or none.
    std::optional<int> HitMark(const engine::Vec2& point) const;
    engine::Routine RemoveMark(int index);
    static void CreditCleaning();
    void SaveUseList() const;

    bool m_bTemplates = false;
    // A touch that began while the machine waited for requests, tested at the next tap step.
    std::optional<engine::Vec2> m_latched;
};

ENUM_INFO(ToiletControl::Mode, TOILETCONTROL_MODE_VALUES)

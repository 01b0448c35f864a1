/*
 * Checks that debug settings land in the right store and read back correctly. The time span lives
 * in the engine's preference store, the time-scale and AB2MODE selectors in the key table, some
 * getters keep a fixed answer whatever is written, and one panel field is held to a range. The
 * tests write through a setter, then compare the getter with the storage beneath it, so a value
 * kept in the wrong place fails even if the getter agrees.
 */
#include <memory>

#include "debug/DebugParameter.h"
#include "debug/DebugSave.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "model/GameTime.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SaveValueForm.h"
#include "tests/support/TestWorld.h"

namespace {

using DebugValues = TestWorld;

TEST_F(DebugValues, TheSpanIsZeroWithoutAnEntry) {
    EXPECT_FALSE(engine().prefs().HasKey(DebugSave::DEBUGSPAN_KEY));
    EXPECT_EQ(GameTime::debugspan(), TimeSpan::Zero());
}

TEST_F(DebugValues, TheSpanIsStoredAsHoursAndOutlivesTheRun) {
    GameTime::set_debugspan(TimeSpan::FromMinutes(90));
    // Ninety minutes must be held as 1.5 hours. The fallback of -1 can't be a stored span here, so
    // a missing entry shows up as a failure.
    EXPECT_EQ(engine().prefs().GetFloat(DebugSave::DEBUGSPAN_KEY, -1.0f), 1.5f);
    // Not part of the save text: the key table never sees it.
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(DebugSave::DEBUGSPAN_KEY));

    // The old engine is gone before a second one opens the same data directory, so the span read
    // below has outlived the engine that stored it.
    m_engine.reset();
    engine::EngineOptions o;
    o.resourcesRoot = HAMSTER_RESOURCES_DIR;
    o.dataDir = m_dataDir;
    m_engine = std::make_unique<engine::Engine>(std::move(o));
    EXPECT_EQ(GameTime::debugspan(), TimeSpan::FromMinutes(90));
}

TEST_F(DebugValues, TheClockNeitherAddsTheSpanNorKeepsItOverAReset) {
    GameTime::set_debugspan(TimeSpan::FromHours(5000));
    const DateTime before = GameTime::now();
    const DateTime after = GameTime::now();
    EXPECT_LT((after - before).TotalHours(), 1.0);
    // If the clock added the span, this difference would be about 5000 hours. The check above
    // compares two reads of the same clock and would not notice that.
    EXPECT_LT((after - DateTime::UtcNow()).TotalHours(), 1.0);
    GameTime::Reset();
    // The reset writes a zero; with the entry merely removed, this read would give the fallback of
    // -1.
    EXPECT_EQ(engine().prefs().GetFloat(DebugSave::DEBUGSPAN_KEY, -1.0f), 0.0f);
    EXPECT_EQ(GameTime::debugspan(), TimeSpan::Zero());
}

TEST_F(DebugValues, TheTimeSelectorSetsTheEngineTimeScale) {
    struct Case {
        std::optional<DebugSave::TIME> stored;
        double scale;
    };
    // The case without a stored value has to run first, because the later ones leave an entry
    // behind.
    for (const Case& c : {Case{std::nullopt, 1.0}, Case{DebugSave::TIME::x2, 2.0}, Case{DebugSave::TIME::x5, 5.0},
                          Case{DebugSave::TIME::x10, 10.0}, Case{DebugSave::TIME::x1, 1.0}}) {
        if (c.stored) DebugSave::set_TIME_VAL(*c.stored);
        // No case expects 0.5, so a TIME_DO that left the scale alone would fail.
        engine().SetTimeScale(0.5);
        DebugSave::TIME_DO();
        EXPECT_EQ(engine().timeScale(), c.scale);
    }
    PlayerPrefsUtil::SetString(DebugSave::TIME_VAL_KEY, "7");  // no such selector: the first
    DebugSave::TIME_DO();
    EXPECT_EQ(engine().timeScale(), 1.0);
}

TEST_F(DebugValues, TheSelectorsAreIntegersOfTheKeyTable) {
    EXPECT_EQ(DebugSave::AB2MODE_VAL(), DebugSave::AB2MODE::NORAML);
    DebugSave::set_AB2MODE_VAL(DebugSave::AB2MODE::LOCALONLY);
    // The table holds the selector's number as text: LOCALONLY is "2" here, and x10 below is "3",
    // not "10".
    EXPECT_EQ(PlayerPrefsUtil::GetString(DebugSave::AB2MODE_VAL_KEY), std::optional<std::string>("2"));
    EXPECT_EQ(DebugSave::AB2MODE_VAL(), DebugSave::AB2MODE::LOCALONLY);
    DebugSave::set_TIME_VAL(DebugSave::TIME::x10);
    EXPECT_EQ(PlayerPrefsUtil::GetString(DebugSave::TIME_VAL_KEY), std::optional<std::string>("3"));
    for (const char* key : {DebugSave::AB2MODE_VAL_KEY, DebugSave::TIME_VAL_KEY}) {
        EXPECT_EQ(SaveValueForm::Of(key), SaveValueForm::Form::Integer) << key;
        EXPECT_FALSE(SaveValueForm::Fits(key, "x10")) << key;
    }
}

TEST_F(DebugValues, FixedAnswersIgnoreWrites) {
    // Each value written differs from the fixed answer expected below, so a setter that took
    // effect would be seen.
    DebugSave::set_FRIENDSHIPCHOOSELISTINDEX(3);
    DebugSave::set_FRIENDSHIP_FORCE_GROUP(GAD::RGroup::group_05);
    DebugSave::set_cafe_comp(4);
    DebugSave::set_cafe_born(4);
    DebugSave::set_store_open(4);
    EXPECT_EQ(DebugSave::FRIENDSHIPCHOOSELISTINDEX(), -1);
    EXPECT_EQ(DebugSave::FRIENDSHIP_FORCE_GROUP(), GAD::RGroup::none);
    EXPECT_EQ(DebugSave::cafe_comp(), 0);
    EXPECT_EQ(DebugSave::cafe_born(), 0);
    EXPECT_EQ(DebugSave::store_open(), -1);
}

TEST_F(DebugValues, TheParameterPanelsLeaveHoursReadClampedAndKeepTheClampedValue) {
    auto* panel = engine::Node::Create("DebugParameter")->AddComponent<DebugParameter>();
    struct Case {
        float held, reads;
    };
    for (const Case& c : {Case{-5.0f, 0.0f}, Case{20000.0f, 10000.0f}, Case{12.5f, 12.5f}, Case{10000.0f, 10000.0f}}) {
        panel->m_leavehours_from_background = c.held;
        EXPECT_EQ(static_cast<float>(panel->m_leavehours_from_background), c.reads) << c.held;
        // The held value must match the clamped reading: 20000 reads as 10000 and is then stored
        // as 10000, while the bound 10000 itself passes unchanged.
        EXPECT_EQ(panel->m_leavehours_from_background.stored(), c.reads) << c.held;
    }
    DebugParameter::set_bFixShow(true);
    EXPECT_FALSE(DebugParameter::bFixShow());
    Step(3);  // its frame step does nothing
    EXPECT_FALSE(panel->m_displaying);
    EXPECT_EQ(DebugParameter::V, panel);
}

}  // namespace

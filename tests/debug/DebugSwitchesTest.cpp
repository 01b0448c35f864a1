/*
 * Checks the debug switches against a table of their build values and preference entry names. A
 * switch is reached through a static function of DebugPrimary that hands out the same object on
 * every call. Its value is fixed by the build: neither set_m_use nor a stored entry changes it,
 * and ClearSaveData removes just the entry. The last fixture shows what this means for the shop,
 * which picks its layout from one of these switches.
 */
#include <string>
#include <vector>

#include "debug/DebugPrimary.h"
#include "engine/PreferenceStore.h"
#include "tests/shop/ShopWorld.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// One expected switch. It holds the accessor and not the object, so a test can call it again and
// compare the addresses.
struct SwitchRow {
    const char* name;
    DebugSaveKey& (*get)();
    bool value;
    // Kept apart from the name because the two do not match everywhere: USE_PETHOTELSHOW is stored
    // under KEY_USE_USEPETHOTELSHOW.
    const char* key;
};

// Takes the printed name and the accessor from one token, so a failure message cannot name another
// switch than the one tested.
#define ROW(NAME, VALUE, KEY) SwitchRow{#NAME, &DebugPrimary::NAME, VALUE, KEY}

// Every switch of the build with its value and preference entry name.
const std::vector<SwitchRow>& Switches() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<SwitchRow> rows = {
        ROW(USE_WATERMARK180, true, "KEY_USE_WATERMARK180"),
        ROW(USE_CAMERADBGGUI, false, "KEY_USE_CAMERADBGGUI"),
        ROW(USE_UIHOMEDBGUI, false, "KEY_USE_UIHOMEDBGUI"),
        ROW(USE_UITITLEDBGUI, false, "KEY_USE_UITITLEDBGUI"),
        ROW(USE_PRAMDBGGUI, false, "KEY_USE_PRAMDBGGUI"),
        ROW(USE_PRAMFIXSHOWDBGGUI, false, "KEY_USE_PRAMFIXSHOWDBGGUI"),
        ROW(USE_DBGTERMGUI, false, "KEY_USE_DBGTERMGUI"),
        ROW(USE_TERMFIXSHOWDBGGUI, false, "KEY_USE_TERMFIXSHOWDBGGUI"),
        ROW(USE_GAMEAIDEBUGSEQUENCE, true, "KEY_USE_GAMEAUDEBUGSEQUENCE"),
        ROW(USE_LOCALIZEDEBUG, false, "KEY_USE_LOCALIZEDEBUG"),
        ROW(USE_HOMESHOPHAMCORNERDEBUG, false, "KEY_USE_HOMESHOPHAMCORNERDEBUG"),
        ROW(USE_NAMECHANGEDEBUG, false, "KEY_USE_NAMECHANGEDEBUG"),
        ROW(USE_HAMSTERBABYDEBUG, false, "KEY_USE_HAMSTERBABYDEBUG"),
        ROW(USE_FAMILYMOTIONDEBUG, false, "KEY_USE_FAMILYMOTIONDEBUG"),
        ROW(USE_HAMSTERMOVEATSTART, true, "KEY_USE_HAMSTERMOVEATSTART"),
        ROW(USE_VERSIONANDFPSSHOW, true, "KEY_USE_VERSIONANDFPSSHOW"),
        ROW(USE_TUTODBG_SAVETIME, false, "KEY_USE_TUTODBG_SAVETIME"),
        ROW(USE_TUTODBG_SKIP_OP1, false, "KEY_USE_TUTODBG_SKIP_OP1"),
        ROW(USE_TUTODBG_SKIP_OP2, false, "KEY_USE_TUTODBG_SKIP_OP2"),
        ROW(USE_TUTODBG_NOPLAY, false, "KEY_USE_TUTODBG_NOPLAY"),
        ROW(USE_FREECAMMODEONLY, false, "KEY_USE_FREECAMMODEONLY"),
        ROW(USE_ALBUMDEBUGMODE, false, "KEY_USE_ALBUMDEBUGMODE"),
        ROW(USE_ALBUMANGLEADJUST, true, "KEY_USE_ALBUMANGLEADJUST"),
        ROW(USE_ABSET_ANIMCLIPS, true, "KEY_USE_ABSET_ANIMCLIPS"),
        ROW(USE_DETAILMESSAGEBOX, false, "KEY_USE_DETAILMESSAGEBOX"),
        ROW(USE_ADTEST_SAMPLE_OR_REGISTERED, true, "KEY_USE_ADTEST_SAMPLE_OR_REGISTERED"),
        ROW(USE_DISABLE_BANNER, false, "KEY_USE_DISABLE_BANNER"),
        ROW(USE_UNEXPECTED_BANNER, false, "KEY_USE_UNEXPECTED_BANNER"),
        ROW(USE_SHORTEN_MAILAD_INTERVAL, false, "KEY_USE_SHORTEN_MAILAD_INTERVAL"),
        ROW(USE_UI_STATEMACHINE_LOG, false, "KEY_USE_UI_STATEMACHINE_LOG"),
        ROW(USE_MOVECMD_LOG_DIALOG, false, "KEY_USE_MOVECMD_LOG_DIALOG"),
        ROW(USE_MOVECMD_JUMP_W_YELD, false, "KEY_USE_MOVECMD_W_YIELD"),
        ROW(USE_MOVECMD_RANDOM_DEBUG, false, "KEY_USE_MOVECMD_RANDOM_DEBUG"),
        ROW(USE_MOVECMD_PRINTLOG_ENABLE, false, "KEY_USE_MOVECMD_PRINTLOG_ENABLE"),
        ROW(USE_PETHOTELSHOW, false, "KEY_USE_USEPETHOTELSHOW"),
        ROW(USE_REWARDAD_TEST2, false, "KEY_USE_REWARDAD_TEST2"),
        ROW(USE_TOKYOGAMESHOW2019, false, ""),
        ROW(USE_IGNORE_QRCODE_TIMEOUT, false, "KEY_USE_IGNORE_QRCODE_TIMEOUT"),
        ROW(USE_CALCLEAVE_AI_OFF, false, "KEY_USE_CALCLEAVE_AI_OFF"),
        ROW(USE_DELETEALL_PANEL_PREFAB, false, "KEY_USE_DELETEALL_PANEL_PREFAB"),
        ROW(USE_HOME_ADBANNER_ENABLE, false, "KEY_USE_HOME_ADBANNER_ENABLE"),
        ROW(USE_HOMETOP_ADBANNER_ENABLE, true, "KEY_USE_HOMETOP_ADBANNER_ENABLE"),
    };
    return rows;
}

#undef ROW

using BuildSwitches = TestWorld;

TEST_F(BuildSwitches, EachHasItsBuildValueAndEntryName) {
    for (const SwitchRow& row : Switches()) {
        const DebugSaveKey& s = row.get();
        EXPECT_EQ(s.m_use(), row.value) << row.name;
        // The default is compared as well as the value in use, so a switch that differs from its
        // own default fails.
        EXPECT_EQ(s.m_defState, row.value) << row.name;
        EXPECT_EQ(s.m_key, row.key) << row.name;
    }
}

TEST_F(BuildSwitches, AreMadeOnceAndNeitherWritesNorStoredEntriesChangeThem) {
    for (const SwitchRow& row : Switches()) {
        DebugSaveKey& s = row.get();
        EXPECT_EQ(&row.get(), &s) << row.name;  // the same object on every read
        // Stores the opposite of the build value, 0 for a switch that is on and 1 for one that is
        // off, so a switch that read its entry would fail below. One with an empty entry name has
        // nothing to store under.
        if (!s.m_key.empty()) engine().prefs().SetInt(s.m_key, row.value ? 0 : 1);
        // The call is accepted but has no effect on the value read back, which is why the switches
        // need no restoring after this test.
        s.set_m_use(!row.value);
        EXPECT_EQ(s.m_use(), row.value) << row.name;
    }
}

TEST_F(BuildSwitches, ClearSaveDataDeletesOnlyTheSwitchsOwnEntry) {
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.SetInt("KEY_USE_USEPETHOTELSHOW", 1);
    // An entry of another switch, there to show that clearing reaches no further than its own.
    prefs.SetInt("KEY_USE_WATERMARK180", 0);
    DebugPrimary::USE_PETHOTELSHOW().ClearSaveData();
    EXPECT_FALSE(prefs.HasKey("KEY_USE_USEPETHOTELSHOW"));
    EXPECT_TRUE(prefs.HasKey("KEY_USE_WATERMARK180"));
    DebugPrimary::USE_PETHOTELSHOW().ClearSaveData();  // no entry: nothing to do
    DebugPrimary::USE_TOKYOGAMESHOW2019().ClearSaveData();
    EXPECT_TRUE(prefs.HasKey("KEY_USE_WATERMARK180"));
}

// The shop takes its layout from the pet-hotel switch after a pet-hotel request wrote it on.
class ShopAfterHotelRequest : public ShopWorld {
protected:
    // Answers the base fixture's question about which layout to load. The request to switch on is
    // made first and the switch is read afterwards; as the write has no effect, the answer is
    // false and the hamster layout is loaded.
    bool HotelLayout() const override {
        DebugPrimary::USE_PETHOTELSHOW().set_m_use(true);
        return DebugPrimary::USE_PETHOTELSHOW().m_use();
    }
};

TEST_F(ShopAfterHotelRequest, LoadsTheHamsterLayout) {
    EXPECT_FALSE(DebugPrimary::USE_PETHOTELSHOW().m_use());
    // Fatal, because the lookups below search inside this panel.
    ASSERT_TRUE(shop->m_panel);
    // The hotel layout alone has the pet-hotel tab.
    EXPECT_EQ(HierarchyUtility::FindGameObject(shop->m_panel.get(), "Button_Hotel"), nullptr);
    // Finding this button shows that the panel has its content and the search works, so the
    // missing hotel tab above is not just the result of an empty panel.
    EXPECT_NE(HierarchyUtility::FindGameObject(shop->m_panel.get(), "Button_Exit"), nullptr);
}

}  // namespace

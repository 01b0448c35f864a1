// The cloud backup flow from the player's side: the windows it shows and the buttons pressed, the
// network check, the transfer and the result, and the repair of a restored save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SettingIni.h"
#include "data/TID.h"
#include "engine/AppLifecycle.h"
#include "engine/FileUtil.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "stage/NetAppUtil.h"
#include "tests/services/CloudSaveWorld.h"
#include "util/Base64Util.h"
#include "util/DateTime.h"

using namespace cloudtest;
using C = CloudSave2MainControl;
using S = SettingsSaves;

namespace {

// Plays the backup, restore and delete jobs as a player would: Flow starts a job, Press answers
// each window by button name, and WaitAnswer waits for the final callback, after which
// control->m_err holds the result. The windows shown are collected in shown, and
// PlayerPrefsUtil::saveCount tells how often the save was written. The calendar clock is pinned to
// this time and moved by hand to imitate days in the cloud, while engine time runs with the steps.
// Other tests call RestoreRepair directly on prepared dates.
const DateTime kBackupTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);

std::string T(TID id) { return TP::Get(id); }

class CloudFlow : public CloudSaveWorld {
protected:
    // The clock is pinned before any test starts a job, so a backup's time stamp is exactly
    // kBackupTime.
    void SetUp() override {
        CloudSaveWorld::SetUp();
        DateTime::SetNowOverride(kBackupTime);
        SignInNow();
    }
    // The server override and the clock are static and would leak into the next test. The clock is
    // released last, so the base class still tears down under the pinned time.
    void TearDown() override {
        NetAppUtil::m_server_override.reset();
        CloudSaveWorld::TearDown();
        DateTime::SetNowOverride(std::nullopt);
    }
    // The network check answers false: a closed port on the loopback address.
    static void Offline() { NetAppUtil::m_server_override = "http://127.0.0.1:1"; }
    // Looks for the file in the store's folder, so the answer does not depend on what the flow
    // reports.
    bool Uploaded() const { return std::filesystem::exists(store->PathOf(GooglePlayGameServiceSaveControl::cCloudSaveName)); }
    // Leaves a finished backup for the restore tests. The fourth press is NO because the final
    // question has its action on that button. The interstitial request is cleared afterwards, so a
    // later check sees only what its own job asked for.
    void Backup() {
        Flow(C::MODE_BACKUP);
        for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO", "ok"}) ASSERT_TRUE(Press(b)) << b;
        ASSERT_TRUE(WaitAnswer());
        ASSERT_EQ(control->m_err, C::ERR_SUCCESS);
        G::request_interstation_on_uihome = false;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Shown& s : shown) out.push_back(s.text);
        return out;
    }
};

}  // namespace

TEST_F(CloudFlow, ButtonPressesDecideTheJob) {
    const std::string no = "Button_NO", yes = "Button_YES", ok = "ok";
    struct Case {
        const char* what;
        int mode;
        std::vector<std::string> presses;
        std::vector<std::string> texts;
        int result;
        bool uploaded;
    };
    // On the three warnings YES goes on and NO refuses. On the final question the sides are
    // swapped, so a fourth YES refuses the job and only NO runs it. Declining the delete is
    // answered with ERR_NONE, unlike the other refusals, which give ERR_REFUSED.
    const Case cases[] = {
        {"backup", C::MODE_BACKUP, {yes, yes, yes, no, ok},
         {T(TID::cs2_bkupwarn1), T(TID::cs2_bkupwarn2), T(TID::cs2_bkupwarn3), T(TID::cs2_bkupask), T(TID::cs2_bkupsucc)},
         C::ERR_SUCCESS, true},
        {"NO on the first warning", C::MODE_BACKUP, {no}, {T(TID::cs2_bkupwarn1)}, C::ERR_REFUSED, false},
        {"NO on the second warning", C::MODE_BACKUP, {yes, no}, {T(TID::cs2_bkupwarn1), T(TID::cs2_bkupwarn2)}, C::ERR_REFUSED, false},
        {"NO on the third warning", C::MODE_BACKUP, {yes, yes, no},
         {T(TID::cs2_bkupwarn1), T(TID::cs2_bkupwarn2), T(TID::cs2_bkupwarn3)}, C::ERR_REFUSED, false},
        {"YES (cancel) on the question", C::MODE_BACKUP, {yes, yes, yes, yes},
         {T(TID::cs2_bkupwarn1), T(TID::cs2_bkupwarn2), T(TID::cs2_bkupwarn3), T(TID::cs2_bkupask)}, C::ERR_REFUSED, false},
        {"NO on the restore question", C::MODE_RESTORE, {yes, yes, yes, yes},
         {T(TID::cs2_rstrwarn1), T(TID::cs2_rstrwarn2), T(TID::cs2_rstrwarn3), T(TID::cs2_rstrask)}, C::ERR_REFUSED, false},
        {"offered restore refused", C::MODE_TUTO_RESTORE, {no}, {T(TID::cs2_tsttutomsg)}, C::ERR_REFUSED, false},
        {"offered restore, then a warning refused", C::MODE_TUTO_RESTORE, {yes, no},
         {T(TID::cs2_tsttutomsg), T(TID::cs2_rstrwarn1)}, C::ERR_REFUSED, false},
        {"delete declined", C::MODE_DELETEALL, {yes}, {"ASK"}, C::ERR_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uploads a file, which would make the later cases look as if they had
        // uploaded too.
        std::filesystem::remove(store->PathOf(GooglePlayGameServiceSaveControl::cCloudSaveName));
        G::request_interstation_on_uihome = false;
        Flow(c.mode);
        for (const std::string& b : c.presses) ASSERT_TRUE(Press(b)) << b;
        ASSERT_TRUE(WaitAnswer());
        // Presses for 30 more frames and expects to find nothing, which proves that the job opened
        // no window after its answer.
        EXPECT_FALSE(Press(ok, 30)) << "no further window";
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(control->m_err, c.result);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(Uploaded(), c.uploaded);
        EXPECT_EQ(G::request_interstation_on_uihome, c.result == C::ERR_SUCCESS) << "only a success asks";
    }
}

TEST_F(CloudFlow, WarningsAndTheFinalQuestionPutTheirCaptionsOnTheirSides) {
    Flow(C::MODE_BACKUP);
    // Three YES presses pass the warnings and the fourth cancels, so all four windows are recorded
    // without a transfer.
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_YES"}) ASSERT_TRUE(Press(b));
    ASSERT_TRUE(WaitAnswer());
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].left, T(TID::cs2_buttoncancel));
        EXPECT_EQ(shown[i].right, T(TID::cs2_buttonconfirm));
    }
    EXPECT_EQ(shown[3].left, T(TID::cs2_buttonbkup)) << "the action is on NO";
    EXPECT_EQ(shown[3].right, T(TID::cs2_buttoncancel));

    // Each Flow starts a new list of shown windows, so index 3 is again the final question.
    Flow(C::MODE_RESTORE);
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_YES"}) ASSERT_TRUE(Press(b));
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(shown[3].left, T(TID::cs2_buttonrestore));
    Flow(C::MODE_TUTO_RESTORE);
    ASSERT_TRUE(Press("Button_NO"));
    EXPECT_EQ(shown[0].left, T(TID::g_no));
    EXPECT_EQ(shown[0].right, T(TID::g_yes));
}

TEST_F(CloudFlow, AnUnreachableNetworkChangesNothing) {
    Offline();
    const DateTime stamp = S::CLOUDSAVE_BACKUP_TIMESTAMP();
    for (int mode : {C::MODE_BACKUP, C::MODE_RESTORE}) {
        SCOPED_TRACE(mode);
        const int saves = PlayerPrefsUtil::saveCount();
        Flow(mode);
        // The last "ok" closes the error window; the answer comes only after it.
        for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO", "ok"}) ASSERT_TRUE(Press(b)) << b;
        ASSERT_TRUE(WaitAnswer(300));
        EXPECT_EQ(shown.back().text, T(TID::cs2_errnet));
        EXPECT_EQ(control->m_err, C::ERR_FAILD);
        EXPECT_FALSE(Uploaded());
        // The network check comes before the time stamp and the save, so an offline backup leaves
        // both untouched. The failed upload in the next test gets further and changes both.
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
        EXPECT_FALSE(G::request_interstation_on_uihome);
    }
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(S::CLOUDSAVE_BACKUP_TIMESTAMP_KEY)) << stamp.ToString();
}

TEST_F(CloudFlow, AFailedUploadKeepsTheStampAndTheLocalSave) {
    // The commit is the step that fails, so the network check has already passed and the job is
    // well under way.
    store->Inject(Op::Commit, {.status = Status::NetworkError});
    const int saves = PlayerPrefsUtil::saveCount();
    Flow(C::MODE_BACKUP);
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO", "ok"}) ASSERT_TRUE(Press(b)) << b;
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(shown.back().text, T(TID::cs2_bkupfail));
    EXPECT_EQ(control->m_err, C::ERR_FAILD);
    // The stamp is set and saved before the upload, and a failed commit does not take it back.
    EXPECT_EQ(S::CLOUDSAVE_BACKUP_TIMESTAMP(), kBackupTime);
    EXPECT_TRUE(PlayerPrefsUtil::HasKey(S::CLOUDSAVE_BACKUP_TIMESTAMP_KEY));
    EXPECT_GT(PlayerPrefsUtil::saveCount(), saves);
    EXPECT_FALSE(G::request_interstation_on_uihome);
}

TEST_F(CloudFlow, ARestoreShowsTheIndicatorFiveSecondsThenRepairs) {
    Backup();
    // Ten days pass between backup and restore, so the repair has a span to move dates by.
    DateTime::SetNowOverride(kBackupTime.AddDays(10));
    Flow(C::MODE_RESTORE);
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO"}) ASSERT_TRUE(Press(b)) << b;
    // Time is taken right after the last press, as the indicator's five seconds are measured from
    // there.
    const double asked = engine().time();
    const int saves = PlayerPrefsUtil::saveCount();
    // At this point the restored table is in memory, but its dates are still those of the backup.
    ASSERT_TRUE(StepUntil([&] { return control->repairPending(); }));
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "only the load's own save of the table before it";
    // The limit of 240 frames leaves room for the indicator, which holds the result window back.
    ASSERT_TRUE(Press("ok", 30 * 8));
    EXPECT_EQ(shown.back().text, T(TID::cs2_rstrsucc));
    EXPECT_GE(engine().time() - asked, 5.0);
    EXPECT_LT(engine().time() - asked, 5.5);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "the restored table is not saved before its repair";
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(control->m_err, C::ERR_SUCCESS);
    EXPECT_TRUE(G::request_interstation_on_uihome);
    EXPECT_EQ(S::LATESTTIMESTAMP(), kBackupTime.AddDays(10)) << "the repair ran";
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 2) << "and saved the restored table, once";
}

TEST_F(CloudFlow, AFailedRestoreRepairsAndSavesNothing) {
    Backup();
    store->Inject(Op::Read, {.status = Status::NetworkError});
    // A marker: a repair would overwrite this with the current time, so finding it unchanged later
    // proves that none ran.
    S::set_LATESTTIMESTAMP(kBackupTime.AddDays(-1));
    Flow(C::MODE_RESTORE);
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO"}) ASSERT_TRUE(Press(b)) << b;
    // Counted before the load begins, so the one save expected below is the load's own.
    const int saves = PlayerPrefsUtil::saveCount();
    ASSERT_TRUE(Press("ok"));
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(shown.back().text, T(TID::cs2_rstrfail));
    EXPECT_EQ(control->m_err, C::ERR_FAILD);
    EXPECT_EQ(S::LATESTTIMESTAMP(), kBackupTime.AddDays(-1));
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "only the load's own save before reading";
}

TEST_F(CloudFlow, DeleteAllListsTheGamesOrReportsTheSignInError) {
    Flow(C::MODE_DELETEALL);
    // The delete question also has its action on NO; YES declines it, as the table of button
    // presses shows.
    ASSERT_TRUE(Press("Button_NO"));
    ASSERT_TRUE(Press("ok"));
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(shown.back().text, C::DELETE_SUCCEEDED);
    EXPECT_EQ(control->m_err, C::ERR_SUCCESS);
    // Unlike a backup or a restore, a successful delete does not ask for the interstitial.
    EXPECT_FALSE(G::request_interstation_on_uihome);

    // With a new store the job has to sign in again and meets the injected cancel.
    MakeStore(TempDir("nobody"));
    store->Inject(Op::SignIn, {.status = Status::Canceled});
    Flow(C::MODE_DELETEALL);
    ASSERT_TRUE(Press("Button_NO"));
    ASSERT_TRUE(Press("ok"));
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(shown.back().text, C::DELETE_FAILED);
    EXPECT_EQ(control->m_err, C::ERR_FAILD);
}

TEST_F(CloudFlow, ModeNoneIsShownAndAnsweredAsFailed) {
    std::vector<std::string> errors;
    engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    Flow(C::MODE_NONE);
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(control->m_err, C::ERR_FAILD);
    ASSERT_FALSE(errors.empty());
    // Only the end of the log is checked, and only for containing the text, so other error lines
    // may come before it.
    EXPECT_NE(errors.back().find(C::ERROR_TEXT), std::string::npos);
    // After a failure the machine has to return to its waiting state, or no later job could start.
    Step(3);
    EXPECT_TRUE(control->InState(&C::S_WAIT_REQ)) << "the machine waits again";
}

TEST_F(CloudFlow, TheRepairKeepsTheHamstersAgeAsAtBackupTime) {
    PP& pp = *G::pp();
    // The hamster arrived 30 days before the backup. The repair runs 10 days after it and moves
    // the arrival by 10 days, so the age is 30 days again.
    const DateTime arrived = kBackupTime.AddDays(-30);
    pp.set_date(arrived);
    pp.set_cur_koham_form(KohamForm::baby);
    pp.set_cur_koham_date(kBackupTime.AddDays(-2));
    pp.set_cur_koham_childdate(DateTime::MinValue());  // unset stays unset
    pp.set_foodts(kBackupTime.AddHours(-2));
    // Moved by the span this would lie 3 hours ahead of the clock; the repair cuts it to now.
    pp.set_waterts(kBackupTime.AddHours(3));  // after the backup time
    S::set_CALCMANPUKUTS(kBackupTime.AddHours(-1));
    // The agreement date is not moved by the span: the repair replaces it with the one from
    // SettingIni.
    S::set_EULA_TOS_DATE(std::string("old"));
    S::set_CLOUDSAVE_BACKUP_TIMESTAMP(kBackupTime);
    const DateTime now = kBackupTime.AddDays(10);
    DateTime::SetNowOverride(now);
    const int saves = PlayerPrefsUtil::saveCount();
    C::RestoreRepair();
    EXPECT_EQ(pp.date(), arrived.AddDays(10));
    EXPECT_EQ(pp.cur_koham_date(), kBackupTime.AddDays(8));
    EXPECT_EQ(pp.cur_koham_childdate(), DateTime::MinValue());
    EXPECT_EQ(pp.foodts(), now.AddHours(-2)) << "given 2 h before the backup: 2 h ago";
    EXPECT_EQ(pp.waterts(), now) << "after the backup time: now";
    EXPECT_EQ(S::CALCMANPUKUTS(), now.AddHours(-1));
    EXPECT_EQ(S::LATESTTIMESTAMP(), now);
    EXPECT_EQ(S::EULA_TOS_DATE(), SettingIni::eula_tos_date_get());
    // All the changes are written in a single save.
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);

    // No time stamp: nothing moves.
    PlayerPrefsUtil::DeleteKey(S::CLOUDSAVE_BACKUP_TIMESTAMP_KEY);
    // The date already moved once is the reference for the next two repairs, neither of which may
    // move it.
    const DateTime before = pp.date();
    C::RestoreRepair();
    EXPECT_EQ(pp.date(), before);
    // A stamp ahead of the clock moves nothing back.
    S::set_CLOUDSAVE_BACKUP_TIMESTAMP(now.AddDays(3));
    // The stamp is 3 days ahead of the clock, so the span would be -3 days; it counts as none.
    C::RestoreRepair();
    EXPECT_EQ(pp.date(), before);
}

TEST_F(CloudFlow, ADateTheSpanWouldCarryOffTheCalendarStaysAndTheRepairStillSaves) {
    // A restored table is outside text: its dates may sit at the calendar's end.
    PP& pp = *G::pp();
    // Ten more days would pass 31 December 9999, the last day a DateTime can hold. Such a date is
    // left as it is, and the repair goes on with the others.
    const DateTime last(9999, 12, 30, 0, 0, 0, DateTimeKind::Utc);
    pp.set_cur_koham_form(KohamForm::child);
    pp.set_cur_koham_date(last);
    pp.set_cur_koham_childdate(last);
    pp.set_foodts(last);
    S::set_CLOUDSAVE_BACKUP_TIMESTAMP(kBackupTime);
    const DateTime now = kBackupTime.AddDays(10);
    DateTime::SetNowOverride(now);
    const int saves = PlayerPrefsUtil::saveCount();
    C::RestoreRepair();
    EXPECT_EQ(pp.cur_koham_date(), last);
    EXPECT_EQ(pp.cur_koham_childdate(), last);
    // Food time has the upper limit of now, so it ends there even though the hamster's dates stay
    // at the calendar's end.
    EXPECT_EQ(pp.foodts(), now) << "never past now";
    EXPECT_EQ(S::LATESTTIMESTAMP(), now);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
}

TEST_F(CloudFlow, TheRepairMovesTheSubCageAndPerBreedDatesBySpan) {
    // The dates a restore finds: the live roster, the golden record in play with its child and
    // its own roster, the djungarian record still in its tutorial.
    const DateTime kept = kBackupTime.AddDays(-40), ahead = kBackupTime.AddDays(3);
    const DateTime arrived = kBackupTime.AddDays(-60), child = kBackupTime.AddDays(-5), grown = kBackupTime.AddDays(-2);
    const DateTime untouched = kBackupTime.AddDays(-20);
    // Lays out the same dates before every case, because the repair of the case before has moved
    // them. The live roster is in G::sp(), while each breed's record carries its own list.
    auto lay = [&] {
        SP::Item inUse;
        inUse.inuse = true;
        inUse.date = kept;
        SP::Item future = inUse;
        future.date = ahead;  // ahead of the clock when backed up
        SP::Item unset = inUse;
        unset.date = DateTime::MinValue();
        S::set_SUBCAGE_ITEMMAX(3);
        G::sp().m_itemlist = {inUse, future, SP::Item{}};
        auto golden = std::make_shared<PPList::Item>();
        // The play mode decides whether a record is moved. The second record keeps its default
        // mode, so neither its own date nor its sub cage list may change.
        golden->playMode = PlayMode::PLAY;
        golden->date = arrived;
        golden->cur_koham_form = KohamForm::child;
        golden->cur_koham_date = child;
        golden->cur_koham_childdate = grown;
        golden->subcage_list = {inUse, unset, SP::Item{}};
        golden->subcage_max = 3;
        auto djungarian = std::make_shared<PPList::Item>();
        djungarian->date = untouched;
        djungarian->subcage_list = {inUse};
        // The order matters: the first record is read back from PPLIST_0 and the second from
        // PPLIST_1.
        G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, djungarian});
    };
    // The shift is what the repair should add: the time from stamp to now, or zero when there is
    // no stamp or the stamp is later than now. In the last case the stamp is 2 days ahead.
    struct Case {
        const char* what;
        std::optional<DateTime> stamp;  // none: no time stamp
        DateTime now;
        TimeSpan shift;
    };
    const Case cases[] = {
        {"10 days in the cloud", kBackupTime, kBackupTime.AddDays(10), TimeSpan::FromDays(10)},
        {"no time stamp", std::nullopt, kBackupTime.AddDays(10), TimeSpan()},
        {"a stamp ahead of the clock", kBackupTime.AddDays(12), kBackupTime.AddDays(10), TimeSpan()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DateTime::SetNowOverride(c.now);
        lay();
        // The key has to be deleted for the case without a stamp, since the case before left one
        // in the table.
        if (c.stamp)
            S::set_CLOUDSAVE_BACKUP_TIMESTAMP(*c.stamp);
        else
            PlayerPrefsUtil::DeleteKey(S::CLOUDSAVE_BACKUP_TIMESTAMP_KEY);
        C::RestoreRepair();

        // What the key table holds after the repair, read back as a later run reads it.
        SP roster;
        // Reading the stored text, not the objects in memory, also checks that the repair wrote
        // the roster back. In the two zero cases it has to replace the moved dates of the first
        // case.
        roster.loadSaveString(S::SUBCALGEDATA().value_or(""));
        ASSERT_GE(roster.Size(), 3);
        EXPECT_EQ(roster.Get(0)->date, kept + c.shift);
        // Backed up 3 days ahead of the clock, it stays 3 days ahead: day 13 when now is day 10.
        // Food and water times are cut to now, but these dates are not.
        EXPECT_EQ(roster.Get(1)->date, ahead + c.shift) << "the age as at backup time, even past now";
        EXPECT_EQ(roster.Get(2)->date, DateTime::MinValue()) << "an empty slot";
        // Each record is stored as Base64 text. A missing or unreadable one becomes an empty
        // string here, and the assertion below stops the test before a null record is used.
        const auto golden = PPList::makeItem(Base64Util::Decode(S::PPLIST_0()).value_or(""));
        const auto djungarian = PPList::makeItem(Base64Util::Decode(S::PPLIST_1()).value_or(""));
        ASSERT_TRUE(golden && djungarian);
        EXPECT_EQ(golden->date, arrived + c.shift);
        EXPECT_EQ(golden->cur_koham_date, child + c.shift);
        EXPECT_EQ(golden->cur_koham_childdate, grown + c.shift);
        ASSERT_EQ(golden->subcage_list.size(), 3u);
        EXPECT_EQ(golden->subcage_list[0].date, kept + c.shift);
        EXPECT_EQ(golden->subcage_list[1].date, DateTime::MinValue()) << "a date not set";
        EXPECT_EQ(djungarian->date, untouched) << "a record in its tutorial";
        ASSERT_FALSE(djungarian->subcage_list.empty());
        EXPECT_EQ(djungarian->subcage_list[0].date, kept);
    }
}

TEST_F(CloudFlow, ABackupFromOneDataFolderRestoresInAnother) {
    G::pp()->set_name("Azuki");
    PlayerPrefsUtil::Save();
    Backup();
    // The path is copied now, because the store object is replaced before the folder is opened
    // again.
    const std::string storeDir = store->folder();
    // A second data folder with a hamster of its own, on the same store.
    engine::SavedGames::SetCurrent(nullptr);
    // The old engine goes before the new one is made. The nodes and components from SetUp belong
    // to it, so root, machine, runner and control are all set again below.
    m_engine.reset();
    engine::EngineOptions o;
    o.dataDir = TempDir("other-data");
    o.resourcesRoot = HAMSTER_RESOURCES_DIR;
    m_engine = std::make_unique<engine::Engine>(std::move(o));
    // The key table is static and outlives the engine; without the reset the first folder's values
    // would carry over.
    PlayerPrefsUtil::ResetTable();
    PreparedSave::Write();
    // The second folder must start with another name, or finding "Azuki" at the end would prove
    // nothing about the restore.
    ASSERT_EQ(G::pp()->name(), "Mochi");
    MakeStore(storeDir);
    root = engine::Node::Create("Static");
    root->MarkPersistent();
    G::static_obj = engine::Ref<engine::Node>(root);
    G::mono = engine::Ref<engine::Component>(root->AddComponent<engine::Component>());
    engine::Node* services = engine::Node::Create("Services", root);
    machine = services->AddComponent<GooglePlayGameServiceSaveControl>();
    runner = services->AddComponent<CloudSave2Main>();
    control = services->AddComponent<CloudSave2MainControl>();
    // Gives the new components a few frames to start before a job is handed to them.
    Step(4);
    Flow(C::MODE_RESTORE);
    // The limit of 300 frames covers the five-second indicator before the last window.
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO", "ok"}) ASSERT_TRUE(Press(b, 300)) << b;
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(control->m_err, C::ERR_SUCCESS);
    EXPECT_EQ(G::pp()->name(), "Azuki");
    // The restore overwrites the second folder's own save, so a copy with this suffix is left next
    // to it.
    const auto kept = engine::ReadWholeFile(PlayerPrefsUtil::PERSISTENT_FILE() + GooglePlayGameServiceSaveControl::BEFORE_RESTORE_SUFFIX);
    EXPECT_TRUE(kept.has_value()) << "the previous save is kept beside the save file";
}

TEST_F(CloudFlow, ASaveOrAQuitBeforeTheRepairRunsItFirst) {
    // One backup serves all three cases, since a restore only reads from the store.
    Backup();
    struct Case {
        const char* what;
        void (*ask)();
    };
    // Each case interrupts the indicator's wait in its own way, and all must leave the same
    // repaired save behind.
    const Case cases[] = {
        {"a quit", [] { engine::AppLifecycle::Notify(engine::AppLifecycle::Notice::Quit); }},
        {"a save asked by anything else", [] { PlayerPrefsUtil::Save(); }},
        {"a direct call of the repair", [] { C::RestoreRepair(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DateTime::SetNowOverride(kBackupTime.AddDays(10));
        Flow(C::MODE_RESTORE);
        for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO"}) ASSERT_TRUE(Press(b)) << b;
        ASSERT_TRUE(StepUntil([&] { return control->repairPending(); }));
        // Taken after the load's own save, so the difference below counts only what the
        // interruption causes.
        const int saves = PlayerPrefsUtil::saveCount();
        c.ask();
        EXPECT_EQ(S::LATESTTIMESTAMP(), kBackupTime.AddDays(10));
        // A save asked for while the repair is pending does not add a second write: the repair's
        // save serves as the requested one.
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "the repair's own save only";
        EXPECT_FALSE(control->repairPending());
        // Reads the save back from disk, because the table in memory would look right even if the
        // file had been written before the repair.
        const auto file = PlayerPrefsUtil::LoadPersistent();
        ASSERT_TRUE(file);
        const auto written = PlayerPrefsUtil::ReadSaveText(*PlayerPrefsUtil::SaveKey(), *file);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->at(S::LATESTTIMESTAMP_KEY), PlayerPrefsUtil::GetString(S::LATESTTIMESTAMP_KEY))
            << "the save file holds the repaired table";
        // Should the run go on after all, the dates are not moved a second time.
        DateTime::SetNowOverride(kBackupTime.AddDays(11));
        // The clock has moved on one day, so a second repair would leave a LATESTTIMESTAMP of day
        // 11 in place of day 10 and raise the save count.
        ASSERT_TRUE(Press("ok", 30 * 8));
        ASSERT_TRUE(WaitAnswer());
        EXPECT_EQ(control->m_err, C::ERR_SUCCESS);
        EXPECT_EQ(S::LATESTTIMESTAMP(), kBackupTime.AddDays(10));
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    }
}

TEST_F(CloudFlow, ASuccessWaitsHalfASecondBeforeAskingForTheInterstitial) {
    Flow(C::MODE_BACKUP);
    for (const char* b : {"Button_YES", "Button_YES", "Button_YES", "Button_NO", "ok"}) ASSERT_TRUE(Press(b)) << b;
    // The "ok" press has just closed the result window, and the half second counts from there.
    const double closed = engine().time();
    ASSERT_TRUE(StepUntil([] { return G::request_interstation_on_uihome; }));
    EXPECT_GE(engine().time() - closed, 0.5);
    EXPECT_LT(engine().time() - closed, 0.7);
    // The request is already set when the callback runs, so whoever receives the answer can rely
    // on it.
    EXPECT_EQ(answers, 0) << "asked before the callback";
    ASSERT_TRUE(WaitAnswer());
    EXPECT_EQ(control->m_err, C::ERR_SUCCESS);
}

// Saved-games access: the folder store, the request machine and the job runner, against a store
// in the test's own folder with injected answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/SavedGameSideFile.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/services/CloudSaveWorld.h"

using namespace cloudtest;
using MODE = GooglePlayGameServiceSaveControl::MODE;

namespace {

// The iterator pair copies the characters alone, with no terminator, so Bytes("second text") holds
// 11 bytes.
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Upload and Download talk to the store directly, past the request machine and the job runner, so
// a test can set or inspect the cloud game apart from the code it checks. Neither signs in first;
// the first two tests use them without an account.
class SavedGames : public CloudSaveWorld {
protected:
    // Writes bytes as the cloud game through the store itself.
    void Upload(const std::vector<unsigned char>& data) {
        engine::SavedGameMetadata game;
        // The open's own status is dropped: only isOpen counts, so an answer without an open game
        // lets the wait run out and fails here rather than at the commit.
        store->Open(GooglePlayGameServiceSaveControl::cCloudSaveName, engine::SavedGameSource::ReadNetworkOnly,
                    engine::ConflictPolicy::UseMostRecentlySaved, [&](Status, const engine::SavedGameMetadata& g) { game = g; });
        ASSERT_TRUE(StepUntil([&] { return game.isOpen; }));
        std::optional<Status> done;
        store->Commit(game, data, [&](Status s) { done = s; });
        ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
        ASSERT_EQ(*done, Status::Success);
    }
    // None means that the open or the read failed, an empty vector that the game holds no bytes;
    // the tests rely on the difference. A gtest ASSERT needs a void function, so failures leave
    // through the return value instead.
    std::optional<std::vector<unsigned char>> Download() {
        engine::SavedGameMetadata game;
        store->Open(GooglePlayGameServiceSaveControl::cCloudSaveName, engine::SavedGameSource::ReadNetworkOnly,
                    engine::ConflictPolicy::UseUnmerged, [&](Status, const engine::SavedGameMetadata& g) { game = g; });
        if (!StepUntil([&] { return game.isOpen; })) return std::nullopt;
        std::optional<Status> done;
        std::vector<unsigned char> got;
        store->Read(game, [&](Status s, const std::vector<unsigned char>& b) {
            done = s;
            got = b;
        });
        // The wait stands first, so done is read only once an answer has set it.
        if (!StepUntil([&] { return done.has_value(); }) || *done != Status::Success) return std::nullopt;
        return got;
    }
    std::string CloudFile() const { return store->PathOf(GooglePlayGameServiceSaveControl::cCloudSaveName); }
};

}  // namespace

// The side file lies beside the game under the same name with ".json" added, and its byte count
// must follow the second commit, not the first.
TEST_F(SavedGames, TheStoreKeepsWhatWasCommittedAndRefusesAChangedFile) {
    EXPECT_EQ(Download(), std::vector<unsigned char>{}) << "a game never written opens empty";
    Upload(Bytes("first"));
    Upload(Bytes("second text"));
    EXPECT_EQ(Download(), Bytes("second text"));
    const auto side = engine::SavedGameSideFile::Read(*engine::ReadWholeFile(CloudFile() + ".json"));
    ASSERT_TRUE(side);
    EXPECT_EQ(side->byteCount, 11);
    // "tampered!!!" has 11 characters, as many as "second text", so the length still fits and only
    // the digest can give the change away. The temporary stream closes at the end of the
    // statement, which puts the bytes on disk before the download.
    std::ofstream(CloudFile(), std::ios::binary) << "tampered!!!";
    EXPECT_FALSE(Download()) << "a read whose digest differs fails";
}

TEST_F(SavedGames, ACommitCutBeforeItsRenameLeavesTheOldGameReadable) {
    Upload(Bytes("old save"));
    // Injected after the first upload, so that it strikes the second commit and an old game exists
    // to fall back on.
    store->Inject(Op::Commit, {.interruptBeforeRename = true});
    // The handle is filled in by hand as already open, so the commit runs without an Open before
    // it.
    engine::SavedGameMetadata game{GooglePlayGameServiceSaveControl::cCloudSaveName, true, 0, 0};
    std::optional<Status> done;
    store->Commit(game, Bytes("new save, never renamed"), [&](Status s) { done = s; });
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
    EXPECT_NE(*done, Status::Success);
    EXPECT_EQ(Download(), Bytes("old save"));
}

TEST_F(SavedGames, SignInCreatesTheAccountAutomaticSignInNeverDoes) {
    std::optional<Status> automatic;
    std::string name, id;
    store->SignInAutomatically([&](Status s, const std::string& n, const std::string& i) {
        automatic = s;
        name = n;
        id = i;
    });
    ASSERT_TRUE(StepUntil([&] { return automatic.has_value(); }));
    EXPECT_EQ(*automatic, Status::SignInRequired);
    EXPECT_FALSE(store->IsSignedIn());
    SignInNow();
    ASSERT_TRUE(store->IsSignedIn());
    // Without the reset the next wait would end at once on the answer of the first attempt.
    automatic.reset();
    store->SignInAutomatically([&](Status s, const std::string& n, const std::string& i) {
        automatic = s;
        name = n;
        id = i;
    });
    ASSERT_TRUE(StepUntil([&] { return automatic.has_value(); }));
    EXPECT_EQ(*automatic, Status::Success);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(id.size(), 32u);

    // A folder that cannot be made: a plain file stands where it would be.
    const std::string blocker = TempDir("blocked") + "/file";
    // The store's folder would have to lie inside "file", and a plain file can't hold a folder, so
    // creating it fails and sign-in has to report that.
    std::ofstream(blocker) << "x";
    MakeStore(blocker + "/store");
    std::optional<Status> manual;
    store->SignIn([&](Status s) { manual = s; });
    ASSERT_TRUE(StepUntil([&] { return manual.has_value(); }));
    EXPECT_EQ(*manual, Status::InternalError);
}

TEST_F(SavedGames, ASignedInPlayerIsNotAskedAgainAndACanceledOneAsksNothingOfTheStore) {
    SignInNow();
    store->Inject(Op::SignIn, {.status = Status::Canceled});  // would fail if asked
    EXPECT_EQ(RunJob(&CloudSave2Main::Save), "");
    // A new store on an empty folder has no account, so this time the job does ask for sign-in and
    // meets the cancel injected into it.
    MakeStore(TempDir("fresh"));
    store->Inject(Op::SignIn, {.status = Status::Canceled});
    EXPECT_EQ(RunJob(&CloudSave2Main::Save), "Authentication failed with status: Canceled");
    // Checked before the unanswered sign-in below: the canceled job must have stopped without
    // opening a game.
    EXPECT_TRUE(store->opens().empty());
    store->Inject(Op::SignIn, {.noAnswer = true});
    EXPECT_EQ(RunJob(&CloudSave2Main::Load), "Authentication failed with status: Canceled") << "after 30 s";
}

TEST_F(SavedGames, SaveAndLoadReportTheStoresRefusals) {
    struct Case {
        const char* what;
        MODE mode;
        Op op;
        Status status;
        std::string err;
    };
    const Case cases[] = {
        {"open for save", MODE::SSSave, Op::Open, Status::NetworkError,
         "save error\n{80765586-5A7A-4CF5-A118-588FC67A5E14}\nNetworkError"},
        {"commit", MODE::SSSave, Op::Commit, Status::NetworkError, "save error NetworkError"},
        {"open for load", MODE::SSLoad, Op::Open, Status::TimeoutError, "error TimeoutError"},
        {"read", MODE::SSLoad, Op::Read, Status::InternalError, "error InternalError"},
    };
    // These two run before SignInNow because the request machine doesn't sign in by itself; it is
    // the job runner that asks for it.
    EXPECT_EQ(Request(MODE::SSSave), "auth error") << "not signed in at the request machine";
    EXPECT_EQ(Request(MODE::SSLoad), "auth error");
    SignInNow();
    // A valid save lies in the cloud from the start, so the load rows fail through their injected
    // status alone and the closing load can succeed.
    Upload(Bytes(*PlayerPrefsUtil::CUR_SAVEVAL));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->Inject(c.op, {.status = c.status});
        EXPECT_EQ(Request(c.mode), c.err);
    }
    // An injected answer serves one call: the first save meets it, and the second succeeds with
    // nothing reset in between.
    store->Inject(Op::Commit, {.status = Status::NetworkError});
    EXPECT_EQ(RunJob(&CloudSave2Main::Save), "save error NetworkError");
    EXPECT_EQ(RunJob(&CloudSave2Main::Save), "") << "a success after a failure";
    EXPECT_EQ(RunJob(&CloudSave2Main::Load), "");
}

TEST_F(SavedGames, TheUploadIsTheCurrentSaveTextAndSavingRecordsItsArguments) {
    SignInNow();
    PlayerPrefsUtil::Save();
    // Copied before the job runs, so the download is compared with the text as it stood when the
    // save was asked for.
    const std::string expected = *PlayerPrefsUtil::CUR_SAVEVAL;
    EXPECT_EQ(RunJob(&CloudSave2Main::Save), "");
    EXPECT_EQ(Download(), Bytes(expected));
    ASSERT_GE(store->opens().size(), 1u);
    EXPECT_EQ(store->opens()[0].name, "Kivoral_savedata");
    EXPECT_EQ(store->opens()[0].source, engine::SavedGameSource::ReadNetworkOnly);
    EXPECT_EQ(store->opens()[0].policy, engine::ConflictPolicy::UseMostRecentlySaved);
    EXPECT_EQ(RunJob(&CloudSave2Main::Load), "");
    EXPECT_EQ(store->opens().back().policy, engine::ConflictPolicy::UseUnmerged);
}

TEST_F(SavedGames, ALoadChecksTheTextBeforeItReplacesTheTable) {
    SignInNow();
    const std::string valid = *PlayerPrefsUtil::CUR_SAVEVAL;
    // 777 is the marker: it is set after the valid text was taken, so a load that replaced the
    // table would show in the coins.
    SettingsSaves::set_COIN(777);
    struct Case {
        const char* what;
        std::optional<std::vector<unsigned char>> data;  // none: never written
        std::string err;
    };
    // The three errors tell the stages apart: #2 no bytes, #1 bytes that are no UTF-8, #3 text
    // that doesn't decipher. In the third row 0xC3 opens a two-byte sequence, but 0x28 is no
    // continuation byte.
    const Case cases[] = {
        {"never written", std::nullopt, "error #2"},
        {"empty", std::vector<unsigned char>{}, "error #2"},
        {"no UTF-8", std::vector<unsigned char>{'a', 0xC3, 0x28}, "error #1"},
        {"no cipher", Bytes("not a save text"), "error #3"},
        {"cut short", Bytes(valid.substr(0, valid.size() / 2)), "error #3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's index names its folder, "store-0" to "store-4", so no row finds the game that
        // an earlier one uploaded.
        MakeStore(TempDir(std::string("store-") + std::to_string(&c - cases)));
        SignInNow();
        if (c.data) Upload(*c.data);
        // Read after the upload, so the difference of one belongs to the load request alone, which
        // saves even when it then refuses the text.
        const int saves = PlayerPrefsUtil::saveCount();
        EXPECT_EQ(Request(MODE::SSLoad), c.err);
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "the table is saved first";
        EXPECT_EQ(SettingsSaves::COIN(), 777) << "the table is unchanged";
    }
}

TEST_F(SavedGames, AnAnswerAfterTheTimeOutChangesNothing) {
    SignInNow();
    const std::string backup = *PlayerPrefsUtil::CUR_SAVEVAL;  // coins as prepared
    Upload(Bytes(backup));
    SettingsSaves::set_COIN(555);
    // The read answers after 40 s, later than the request waits. Even from a time-out at 30 s, the
    // 30 * 12 further frames below, 12 s at 30 a second, reach 42 s, so the answer does arrive
    // while the coins are watched.
    store->Inject(Op::Read, {.latency = 40});
    EXPECT_EQ(Request(MODE::SSLoad, 30 * 35), "timeout");
    StepUntil([] { return false; }, 30 * 12);  // the late read lands
    EXPECT_EQ(SettingsSaves::COIN(), 555);
    store->Inject(Op::Open, {.noAnswer = true});
    EXPECT_EQ(Request(MODE::SSSave, 30 * 35), "timeout");
}

TEST_F(SavedGames, StartsThatThrowEndWithTheirPrefixes) {
    SignInNow();
    struct Case {
        MODE mode;
        Op op;
        std::string err;
    };
    // Each start has its own prefix, which tells where the exception was caught, and the thrown
    // text follows it. The texts are compared exactly: the read row alone has no line break before
    // "boom". Its open succeeds although nothing was uploaded, since a game never written opens
    // empty.
    const Case cases[] = {
        {MODE::SSSave, Op::Open, "save error\n{0396541F-6768-4BD3-A8B4-9C796F2EC004}\nboom"},
        {MODE::SSSave, Op::Commit, "save error\n{7E295880-F07C-4320-86AA-02167AC4036A}\nboom"},
        {MODE::SSLoad, Op::Open, "load error\n{D8305711-60E4-4E0F-BB83-9899CCABA98D}\nboom"},
        {MODE::SSLoad, Op::Read, "load error\n{57B1B552-56D7-4D3B-AD9E-E293C715A120}boom"},
        {MODE::OpenUI, Op::ShowList, "OpenUI Error\n{3076C043-F9D0-4D04-B9A6-FD546B03E154}\nboom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        store->Inject(c.op, {.throwText = std::string("boom")});
        EXPECT_EQ(Request(c.mode), c.err);
    }
}

TEST_F(SavedGames, TheListAnswersSelectionAndDeleteNeverFails) {
    SignInNow();
    Upload(Bytes("x"));
    engine::SavedGamesListRequest asked;
    std::vector<engine::FolderSavedGames::ListEntry> offered;
    engine::FolderSavedGames::ListAnswer answer;
    // The presenter holds answer by reference and replies within the call, so assigning answer
    // before a request decides what the player "chose" in it.
    store->SetListPresenter([&](const engine::SavedGamesListRequest& r, const std::vector<engine::FolderSavedGames::ListEntry>& e,
                                std::function<void(engine::FolderSavedGames::ListAnswer)> done) {
        asked = r;
        offered = e;
        done(answer);
    });
    answer = {true, {}};
    EXPECT_EQ(Request(MODE::OpenUI), "ok selected!");
    EXPECT_EQ(asked.title, "Select saved game");
    EXPECT_EQ(asked.maxEntries, 5);
    EXPECT_FALSE(asked.allowCreate);
    EXPECT_TRUE(asked.allowDelete);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].name, "Kivoral_savedata");
    answer = {false, {}};
    EXPECT_EQ(Request(MODE::OpenUI), "Open UI Error");

    // Nothing is selected here, which the OpenUI request above reports as an error; the delete job
    // gives no error for the same flag. Of the cases here, only the refused sign-in at the end
    // makes it report one.
    answer = {false, {"Kivoral_savedata"}};
    EXPECT_EQ(RunJob(&CloudSave2Main::Delete), "");
    EXPECT_FALSE(std::filesystem::exists(CloudFile())) << "what the player deleted is gone";
    answer = {true, {}};
    EXPECT_EQ(RunJob(&CloudSave2Main::Delete), "");
    MakeStore(TempDir("nobody"));
    store->Inject(Op::SignIn, {.status = Status::Canceled});
    EXPECT_EQ(RunJob(&CloudSave2Main::Delete), "Authentication failed with status: Canceled");
}

TEST_F(SavedGames, ModeNoneIsShownAndAnswered) {
    EXPECT_EQ(Request(MODE::none), GooglePlayGameServiceSaveControl::ERROR_TEXT);
    // A second request that gets its answer proves that the machine left the error state and takes
    // requests again.
    EXPECT_EQ(Request(MODE::SSInit), "") << "the machine waits again";
}

TEST(SavedGameSideFileText, ReadsWhatItWritesAndRefusesMalformedFields) {
    // The digests are 64 characters long, the length of a SHA-256 in hexadecimal.
    engine::SavedGameSideFile f{1'735'000'000, 12, std::string(64, 'a'), std::string(64, '0'), 3};
    const auto back = engine::SavedGameSideFile::Read(f.Write());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->savedUnix, f.savedUnix);
    EXPECT_EQ(back->previousSha256, f.previousSha256);
    // Empty text, JSON of the wrong shape, a date that can't be read and a digest in capitals must
    // each give an empty result; an exception would fail the test too.
    for (const char* bad : {"", "{}", "[]", R"({"saved_utc":"2026-01-01T00:00:00Z","bytes":-1,"sha256":"")",
                            R"({"saved_utc":"yesterday","bytes":1,"sha256":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})",
                            R"({"saved_utc":"2026-01-01T00:00:00Z","bytes":1,"sha256":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::SavedGameSideFile::Read(bad));
    }
}

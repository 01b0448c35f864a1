// The update notice from outside: the prepared save without the release check passed, started in
// a Japanese locale, goes through the title's own start and meets the notice; the script pages
// through it, declines the tips offer and reaches home. The page's picture is kept for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"

namespace {

class UpdateNoticeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("hamster-updatenotice-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
    }
    void TearDown() override {
        PlayerPrefsUtil::ResetTable();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // The prepared save with the one value changed: "updateshow_version_key" is left out.
    void WriteSave() {
        PlayerPrefsUtil::ResetTable();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = (m_dir / "data").string();
        engine::Engine e(std::move(o));
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        e.prefs().DeleteKey("updateshow_version_key");
        PlayerPrefsUtil::Save();
        ASSERT_FALSE(e.prefs().HasKey("updateshow_version_key"));
    }
    // Tips as the program left them in its save.
    bool TipsEnabledAfter() {
        PlayerPrefsUtil::ResetTable();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = (m_dir / "data").string();
        engine::Engine e(std::move(o));
        PlayerPrefsUtil::Load();
        return SettingsSaves::TIPS_ENABLE();
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_dir;
};

// The line of the dump that names the node, with its text.
std::string LineOf(const std::string& dump, const std::string& node) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.find(node) != std::string::npos) return line;
    return "(no line)";
}

// The line of the nearest node above the named one with less indentation: its parent.
std::string ParentLine(const std::string& dump, const std::string& node) {
    std::istringstream in(dump);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto indent = [](const std::string& l) { return l.find_first_not_of(' '); };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(indent(lines[i]), node.size() + 1, node + " ") != 0) continue;
        for (size_t j = i; j-- > 0;)
            if (indent(lines[j]) < indent(lines[i])) return lines[j];
    }
    return "(no line)";
}

bool Active(const std::string& line) { return line != "(no line)" && line.find("(inactive)") == std::string::npos; }

}  // namespace

TEST_F(UpdateNoticeProgram, AFirstStartAfterTheReleasePagesThroughTheNoticeToHome) {
    WriteSave();
    const auto page = m_dir / "page.dump";
    const auto home = m_dir / "home.dump";
    const auto pictures = std::filesystem::path(HAMSTER_BINARY).parent_path() / "pictures";
    std::filesystem::create_directories(pictures);
    const auto shot = pictures / "updatenotice_jp.png";
    std::ostringstream script;
    // The title starts the game by itself; the notice opens on the way home.
    script << "wait 400\n"
           << "dump " << page.string() << "\n"
           << "screenshot " << shot.string() << "\n";
    // The pages take a press once their 3-s fade-in is over.
    script << "wait 100\n";
    for (int i = 0; i < 13; ++i) script << "tap Button_UpdateTextNext\nwait 10\n";
    script << "wait 150\n"
           << "tap Button_NO\n"
           << "wait 30\n"
           << "dump " << home.string() << "\n";
    std::ofstream(m_dir / "script.txt") << script.str();

    const ProgramResult r = RunProgram("LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8",
                                       "--fast --headless --data-dir '" + (m_dir / "data").string() + "' --script '" +
                                           (m_dir / "script.txt").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const std::string pageDump = Read(page);
    const std::string pageLine = LineOf(pageDump, "Text_UpdateRepletion");
    EXPECT_NE(pageLine.find("いつも遊んでいただき"), std::string::npos) << pageLine;
    EXPECT_NE(LineOf(pageDump, "Button_UpdateTextNext"), "(no line)");
    EXPECT_NE(LineOf(pageDump, "Button_UpdateTextBack"), "(no line)");
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));

    EXPECT_FALSE(Active(ParentLine(pageDump, "Image_HomeTop"))) << ParentLine(pageDump, "Image_HomeTop");

    // Home is shown and the notice's panel hidden.
    const std::string homeDump = Read(home);
    EXPECT_TRUE(Active(ParentLine(homeDump, "Image_HomeTop"))) << ParentLine(homeDump, "Image_HomeTop");
    EXPECT_FALSE(Active(ParentLine(homeDump, "Box_UpdatePages"))) << ParentLine(homeDump, "Box_UpdatePages");
    EXPECT_FALSE(TipsEnabledAfter());
}

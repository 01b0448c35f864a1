// Where shared photographs are kept: the setting, the environment, the desktop's user-dirs file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/PicturesFolder.h"
#include "tests/support/TestWorld.h"

using engine::PicturesFolder;

namespace {

// Sets the variables for the test and puts the earlier values back after it.
class ScopedEnv {
public:
    // An empty optional removes the variable. The old value is copied first, because setenv may
    // overwrite the text that getenv points to.
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Goes backwards so that a variable set more than once ends with its first saved value.
    // XDG_CONFIG_HOME is such a case below: the last saved state, unset, is restored first and the
    // value from before the test last.
    ~ScopedEnv() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    // The name with its earlier value; an empty optional means the variable was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

// The parser gets the text and the home folder as arguments, so these cases touch neither files
// nor the environment. An empty result means that no usable folder was named.
TEST(PicturesFolder, TheUserDirsFileGivesThePicturesFolderInTheFormsItAllows) {
    struct Case {
        const char* text;
        std::optional<std::string> folder;
    };
    const std::string home = "/home/player";
    // In the accepted forms blanks around the assignment and a carriage return are ignored, an
    // escaped quote loses its backslash and a trailing slash is dropped. $HOME counts only as a
    // whole name, which is why $HOMEPAGE is refused.
    for (const Case& c : {
             Case{"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/player/Pictures"},
             Case{"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"  \r\n",
                  "/home/player/Bilder"},
             Case{"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
             Case{"XDG_PICTURES_DIR=\"/srv/with \\\"quote\\\"\"\n", "/srv/with \"quote\""},
             Case{"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/player/B"},  // the last one
             Case{"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},        // home itself: switched off
             Case{"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", std::nullopt},  // no other variable
             Case{"XDG_PICTURES_DIR=\"relative/x\"\n", std::nullopt},
             Case{"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},    // unquoted
             Case{"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},  // unterminated
             Case{"XDG_PICTURES_DIR=\"$HOME/P\" trailing\n", std::nullopt},
             Case{"#XDG_PICTURES_DIR=\"$HOME/P\"\n", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(PicturesFolder::FromUserDirs(c.text, home), c.folder) << c.text;
    }
    // Without a home folder $HOME cannot be filled in, so a line that is otherwise valid gives
    // nothing.
    EXPECT_EQ(PicturesFolder::FromUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), std::nullopt) << "no home";
}

class PicturesFolderResolve : public TestWorld {};

// Starts with the weakest source and adds a stronger one at each step, leaving the weaker ones in
// place, so every answer also proves the precedence.
TEST_F(PicturesFolderResolve, TheSettingThenTheEnvironmentThenTheDesktopsFolderThenPicturesInHome) {
    const std::string home = TempDir("home");
    const std::string config = TempDir("config");
    ScopedEnv env;
    // Points home at an empty temporary folder, so the settings of whoever runs the test have no
    // influence.
    env.Set("HOME", home);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("HAMSTER_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(PicturesFolder::Resolve(""), home + "/Pictures/Hamster") << "no user-dirs file";

    std::filesystem::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // With XDG_CONFIG_HOME unset the file is looked for in .config below home. The Hamster folder
    // is added to the pictures folder found there.
    EXPECT_EQ(PicturesFolder::Resolve(""), home + "/Bilder/Hamster");

    std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    env.Set("XDG_CONFIG_HOME", config);
    EXPECT_EQ(PicturesFolder::Resolve(""), "/srv/photos/Hamster") << "the config home's file first";

    env.Set("HAMSTER_PICTURES_DIR", "/tmp/elsewhere");
    // A folder named by the variable or by the setting is used as it stands, with no Hamster
    // folder added.
    EXPECT_EQ(PicturesFolder::Resolve(""), "/tmp/elsewhere");
    EXPECT_EQ(PicturesFolder::Resolve("/chosen"), "/chosen");
}

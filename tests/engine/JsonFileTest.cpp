/*
 * Checks that broken JSON is reported as a DataFileError with the file, the line and a reason,
 * whether the text is parsed directly or loaded as a packaged resource. One table of bad texts
 * feeds both routes: the first test hands each text to ParseJsonText, the second writes it under a
 * temporary resource root and reads it through LoadJsonResource.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Resources.h"
#include "engine/ui/JsonFile.h"
#include "tests/support/TestWorld.h"

using namespace engine;

using JsonFiles = TestWorld;

namespace {

struct Failure {
    const char* text;
    int line;           // 0: no position
    const char* reason;  // the start of the text after "<file>[:<line>]: "
};

const Failure kFailures[] = {
    {"[1e400]", 1, "number overflow parsing '1e400'"},
    {"{\n\"a\": -1E999\n}", 2, "number overflow parsing '-1E999'"},
    {"[0,\n\n 1,\n 2e308]", 4, "number overflow parsing '2e308'"},
    {"{\n\n\"a\": tru\n}", 3, "parse error"},
    {"", 1, "parse error"},
    {"{\"a\": \"\xff\"}", 1, "parse error"},
};

std::string Prefix(const std::string& file, int line) {
    return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

} // namespace

TEST_F(JsonFiles, EveryFailureOfTheTextIsADataFileErrorNamingTheFileAndAnyLine) {
    for (const auto& c : kFailures) {
        try {
            ParseJsonText(c.text, "Data/T.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "Data/T.json");
            EXPECT_EQ(e.line(), c.line) << c.text;
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // rest of the parser's message is left open.
            EXPECT_EQ(std::string(e.what()).rfind(Prefix("Data/T.json", c.line) + c.reason, 0), 0u) << e.what();
        }
    }
    // A large number that still fits a double must get through unchanged.
    EXPECT_EQ(ParseJsonText("{\"a\": [1e300]}", "Data/T.json")["a"][0].get<double>(), 1e300);
}

TEST_F(JsonFiles, APackagedResourceFailsTheSameWayAndAMissingOneNamesItsPath) {
    const std::string root = TempDir("resources");
    std::filesystem::create_directories(root + "/Data");
    engine().resources().SetRoot(root);
    for (const auto& c : kFailures) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load. Binary mode keeps newlines and the stray byte as written, and trunc removes
        // the previous case.
        std::ofstream(root + "/Data/Sheet.json", std::ios::binary | std::ios::trunc) << c.text;
        try {
            LoadJsonResource("Data/Sheet.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataFileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(Prefix("Data/Sheet.json", c.line) + c.reason, 0), 0u) << e.what();
        }
    }
    try {
        LoadJsonResource("Data/None.json");
        ADD_FAILURE() << "no error for a missing resource";
    } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Data/None.json: no such resource");
    }
}

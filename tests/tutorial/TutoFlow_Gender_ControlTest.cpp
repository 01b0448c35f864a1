// The sex choice in its least form: a request stores the packaged stand-in sex and is answered
// at the next update, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"
#include "model/G.h"
#include "model/PP.h"
#include "tests/support/TestWorld.h"
#include "tutorial/TutoFlow_Gender_Control.h"

namespace {

class GenderChoice : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        gender = engine::Node::Create("Gender")->AddComponent<TutoFlow_Gender_Control>();
        Step();
    }
    // Resources whose setting names the sex given (none: no setting file).
    void Setting(const char* value) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        if (value) std::ofstream(root + "/SettingIni/tutogender.ini") << "standin_sex=" << value << "\n";
        engine().resources().SetRoot(root);
    }
    TutoFlow_Gender_Control* gender = nullptr;
};

}  // namespace

TEST_F(GenderChoice, ARequestStoresTheStandInSexAndIsAnsweredAtTheNextUpdate) {
    EXPECT_EQ(TutoFlow_Gender_Control::V, gender);
    G::pp()->set_sex(Sex::none);
    int calls = 0;
    gender->m_reqcb = [&calls] { ++calls; };
    Step();
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gender->m_reqcb);
    EXPECT_EQ(G::pp()->sex(), Sex::FEMALE);  // the packaged setting
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(GenderChoice, TheSettingGivesMaleOrFemaleOnly) {
    struct Case {
        const char* value;
        Sex sex;
    };
    for (const Case& c : {Case{"MALE", Sex::MALE}, Case{"FEMALE", Sex::FEMALE}, Case{"none", Sex::MALE},
                          Case{"female", Sex::MALE}, Case{nullptr, Sex::MALE}}) {
        SCOPED_TRACE(c.value ? c.value : "(no file)");
        Setting(c.value);
        EXPECT_EQ(TutoFlow_Gender_Control::StandInSex(), c.sex);
    }
}

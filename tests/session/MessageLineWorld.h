#pragma once
// The message line over a conditions file of the test's own, on a fake running clock, with the
// English texts, the error lines it logs, and (for the scheduler) a home screen whose message
// node the test reads.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/GADCloseness.h"
#include "data/Lang.h"
#include "data/TP.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UICmnEventMachine.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/MessageControl.h"
#include "session/UIHomeControl.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

class MessageLineWorld : public TestWorld {
public:
    static std::string File(const std::string& records, const std::string& priority = "status,feed,etc",
                            const std::string& msgSec = "1.0", const std::string& repeat = "180") {
        return "[Control]\nrepeat_def_sec=" + repeat + "\nmsg_sec=" + msgSec + "\npriority=" + priority +
               "\n\n[Condition]\ndata=@@@\n[\n" + records + "\n]\n@@@\n";
    }
    static std::string Record(const std::string& type, const std::string& tid, const std::string& timing,
                              const std::string& program) {
        return R"({"type":")" + type + R"(","message_id":")" + tid + R"(","check_timing":")" + timing +
               R"(","program":")" + program + R"("})";
    }
    static std::string Records(const std::vector<std::string>& list) {
        std::string out;
        for (const std::string& r : list) out += (out.empty() ? "" : ",\n") + r;
        return out;
    }

protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Frames of a quarter second keep every time stamp exact in single precision.
        SetFrameSeconds(0.25);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        G::pp()->set_name("Mochi");
        engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { m_errors.push_back(m); });
    }

    void SetFrameSeconds(double s) { dynamic_cast<engine::FakeClock&>(engine().clock()).step = s; }
    double Now() const { return m_engine->realtimeSinceStartup(); }
    // One frame that lasts the seconds given, on the running clock.
    void Advance(double seconds) {
        auto& clock = dynamic_cast<engine::FakeClock&>(engine().clock());
        const double step = clock.step;
        clock.step = seconds;
        Step();
        clock.step = step;
    }

    // Writes the conditions file into a resources folder of the test's own.
    void WriteConditions(const std::string& text) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/TextProvider_condition");
        std::ofstream(root + "/" + MessageControl::CONDITION_FILE, std::ios::binary) << text;
        engine().resources().SetRoot(root);
    }
    // The line, made and stepped through reading the file and the check machine's init run.
    MessageControl* Line(const std::string& fileText) {
        WriteConditions(fileText);
        m_lineNode = engine::Node::Create("MessageControl");
        MessageControl* line = m_lineNode->AddComponent<MessageControl>();
        Step(4);
        EXPECT_EQ(line->GetStateName(), std::string("S_INIT_MCC"));
        return line;
    }
    MessageCheckControl::WorkData& Work(MessageControl* line, int i) {
        return line->m_mcc->m_workdata.at(static_cast<size_t>(i));
    }
    int ErrorCount(const std::string& text) const {
        int n = 0;
        for (const std::string& e : m_errors)
            if (e == text) ++n;
        return n;
    }

    // The closeness of the first level of the relation group.
    static void SetGroup(GAD::RGroup group) {
        for (const GAD::closeness& row : GAD::m_closeness)
            if (row.group == group) {
                G::pp()->set_closeness(static_cast<int>(row.point));
                return;
            }
        FAIL() << "no level of the group";
    }

    // A registered home screen on a ready-made panel with its message node.
    void MakeHome() {
        engine::Node* root = engine::Node::Create("Static");
        G::static_obj = root;
        m_panel = engine::Node::Create("Panel_homeUI_ver5", root);
        for (const char* part : {"Image_HomeTop", "Image_HomeBody", "Image_HomeBottom"})
            engine::Node::Create(part, m_panel)->AddComponent<engine::Image>();
        m_message = engine::Node::Create("Text_Message", m_panel)->AddComponent<engine::Text>();
        UICmnEventMachine::Create(engine::Node::Create("Hosts"), "UIHomeControl", nullptr)->Kick();
    }
    std::string Shown() const { return m_message ? m_message->text : std::string(); }

    std::vector<std::string> m_errors;
    engine::Node* m_lineNode = nullptr;
    engine::Node* m_panel = nullptr;
    engine::Text* m_message = nullptr;
};

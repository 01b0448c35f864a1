#pragma once
// A start whose hamster has not finished the tutorial, with the whole main flow in the boot scene
// (every screen and window made as the program makes them), the terms accepted and English
// texts. The flow requests part one of the tutorial at S_TUTO_FLOW; a TutorialPlayer answers it
// as a player does while the fixture records, frame by frame, the tutorial machine's states, the
// staff lines that waited for a tap and each change of the save file on disk.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/PlayMode.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/session/FlowWorld.h"
#include "tests/support/TutorialPlayer.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutorialTextRead.h"

class FirstRunWorld : public FlowWorld {
protected:
    void TearDown() override {
        engine::Input::Get().Clear();
        FlowWorld::TearDown();
    }

    // Boots into the tutorial and runs the flow to its request; `beforeBoot` may change the save.
    void StartFirstRun(const std::function<void()>& beforeBoot = {}) {
        // A fixture that runs several starts begins each with empty records.
        player = TutorialPlayer();
        frame = 0;
        machineStates.clear();
        spoken.clear();
        saves.clear();
        m_lastLineFrame = -10;
        Boot(Start::Play, "", [&] {
            G::set_language(Lang::ENG);
            G::set_play_mode(PlayMode::TUTORIAL);
            if (beforeBoot) beforeBoot();
        });
        ASSERT_TRUE(RunTo("S_TUTO_FLOW", 900)) << State();
        ASSERT_NE(TutoFlowControl::V, nullptr);
        m_lastSave = PlayerPrefsUtil::LoadPersistent();
    }
    TutoFlowControl* Machine() const { return TutoFlowControl::V; }
    std::string MachineState() const { return Machine() ? Machine()->StateName() : ""; }

    // One frame: the player acts, the frame runs, the records grow.
    void Frame() {
        NoteLine();
        player.Act();
        Run(1);
        ++frame;
        const std::string s = MachineState();
        if (machineStates.empty() || machineStates.back().first != s) machineStates.emplace_back(s, frame);
        const auto save = PlayerPrefsUtil::LoadPersistent();
        if (save != m_lastSave) {
            saves.emplace_back(s, frame);
            m_lastSave = save;
        }
    }
    // Plays until the condition holds, at most maxFrames; whether it held.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    bool PlayToMachine(const std::string& state, int maxFrames = 3000) {
        return PlayUntil([&] { return MachineState() == state; }, maxFrames);
    }
    // Plays until the machine entered the state after the frame.
    bool PlayToMachineAfter(const std::string& state, int after, int maxFrames = 100) {
        return PlayUntil([&] { return MachineFrame(state, after).has_value(); }, maxFrames);
    }
    // Plays until the main flow got its callback and left S_TUTO_FLOW.
    bool PlayToCallback(int maxFrames = 4000) {
        return PlayUntil([&] { return State() != "S_TUTO_FLOW"; }, maxFrames);
    }

    // The machine entered the state at some frame.
    bool MachineVisited(const std::string& s) const { return MachineFrame(s).has_value(); }
    // The frame the machine first entered the state (after `after`, when given).
    std::optional<int> MachineFrame(const std::string& s, int after = -1) const {
        for (const auto& [name, f] : machineStates)
            if (name == s && f > after) return f;
        return std::nullopt;
    }

    // The list indexes of the lines spoken so far, in order, in the current language.
    std::vector<int> Spoken() const {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list);
        std::vector<int> out;
        int from = 0;
        for (const std::string& text : spoken)
            for (int i = from; i < static_cast<int>(list.size()); ++i)
                if (list[i].text == text) {
                    out.push_back(i);
                    from = i;
                    break;
                }
        return out;
    }
    static std::string LineText(int index) {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list);
        return TutorialTextRead::ItemAt(list, index).text;
    }

    TutorialPlayer player;
    int frame = 0;
    // The machine's states with the frame each was entered.
    std::vector<std::pair<std::string, int>> machineStates;
    // The staff lines that waited for a tap.
    std::vector<std::string> spoken;
    // Each change of the save file: the machine's state then, and the frame.
    std::vector<std::pair<std::string, int>> saves;

private:
    void NoteLine() {
        const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        if (!say || std::string(say->m_curfunc.name) != "S_0030") return;
        if (m_lastLineFrame != frame - 1 || spoken.empty()) spoken.push_back(say->m_serif);
        m_lastLineFrame = frame;
    }
    int m_lastLineFrame = -10;
    std::optional<std::string> m_lastSave;
};

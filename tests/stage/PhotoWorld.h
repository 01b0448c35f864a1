/*
 * Extends the UI test world, which supplies the root, the canvas and the manager, with what a
 * photograph test needs. SetUp installs the routine host and the window template before the
 * components, then steps four frames so that these have started when the test body begins. Errors
 * logged from the subscription onwards gather in a list that tests can inspect. The file helpers
 * read the disk anew on each call, so a test can compare the state before and after a capture.
 */
#pragma once
// The persistent UI with the message window and the screen overlay, a host for routines
// without one, and the stage's photograph service; helpers read the photograph file, the
// outbox and the log.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Texture.h"
#include "engine/device/ShareSheet.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Fade.h"
#include "framework/UIMsgwinControl.h"
#include "model/G.h"
#include "stage/SSControl.h"
#include "stage/SocialConnectUtil.h"
#include "tests/framework/UIWindowTestWorld.h"

class PhotoWorld : public UIWindowTestWorld {
protected:
    class RoutineHost : public engine::Component {};

    void SetUp() override {
        UIWindowTestWorld::SetUp();
        G::mono = engine::Ref<engine::Component>(root->AddComponent<RoutineHost>());
        AddTemplate("MessageWindow");
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        Fade::Create();
        ss = engine::Node::Create("stage")->AddComponent<SSControl>();
        // Subscribed after the components are created, so errors logged during their creation are
        // not collected, while those of the four frames below are.
        m_logSub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
        Step(4);
    }

    void TearDown() override {
        // The callback writes into this fixture, so it is removed before the rest of the world is
        // torn down.
        engine().log().Unsubscribe(m_logSub);
        G::mono = {};
        UIWindowTestWorld::TearDown();
    }

    // A red picture over the whole UI canvas, so a capture shows whether the UI was in it.
    void AddRedUi() {
        engine::Node* n = engine::Node::Create("RedUi", canvas->node());
        auto* rt = n->AddComponent<engine::RectTransform>();
        // Anchors in opposite corners with no size difference stretch the picture over the canvas,
        // whatever its size.
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {1.0f, 1.0f};
        rt->sizeDelta = {0.0f, 0.0f};
        n->AddComponent<engine::Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }

    bool CanvasOn() const { return manager->m_canvasGroup && manager->m_canvasGroup->node()->activeSelf(); }

    std::string ImagePath() const { return SocialConnectUtil::ImagePath(); }
    bool ImageExists() const { return std::filesystem::exists(ImagePath()); }
    std::shared_ptr<engine::Texture> ReadImage() const {
        std::ifstream in(ImagePath(), std::ios::binary);
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration. A file that cannot be opened gives an empty vector.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Texture::FromImageBytes(bytes);
    }

    static std::vector<std::filesystem::path> OutboxEntries() {
        std::vector<std::filesystem::path> entries;
        // With the error code, a missing outbox folder gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(engine::ShareSheet::OutboxFolder(), ec))
            entries.push_back(e.path());
        // Directory order is unspecified; sorting lets tests address entries by index.
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool MsgShown() const {
        engine::Node* p = msgwin->m_panel.get();
        // A switched-off ancestor also counts as not shown, even if the panel itself is active.
        return p && p->activeInHierarchy();
    }
    void CloseMsg() { Press(msgwin->m_panel.get(), "Button_WindowClose"); }
    std::string MsgText() const { return TextOf(msgwin->m_panel.get(), "Text_MessageWindow"); }

    // The texts of the open error boxes.
    static std::vector<std::string> ErrorBoxTexts() {
        std::vector<std::string> texts;
        engine::Node* c = ErrorDlg::V ? ErrorDlg::V->m_canvas.get() : nullptr;
        if (!c) return texts;
        // Only nodes named "Text" count, so text under other names in the box is left out.
        for (engine::Text* t : c->GetComponentsInChildren<engine::Text>())
            if (t->node()->name() == "Text") texts.push_back(t->text);
        return texts;
    }

    // Steps until the flag is set, at most `limit` frames; the frames taken.
    int StepUntil(const bool& flag, int limit) {
        // The flag is a reference, so a callback that sets it during a step ends the loop. A flag
        // set in the last allowed frame also returns the limit, so tell success by the flag and
        // not by the count.
        int n = 0;
        while (!flag && n < limit) {
            Step();
            ++n;
        }
        return n;
    }

    UIMsgwinControl* msgwin = nullptr;
    SSControl* ss = nullptr;
    std::vector<std::string> errors;

private:
    int m_logSub = 0;
};

// The renderer's window, on SDL's off-screen video driver so no display is needed: the window
// shows the frames, and its mouse, keyboard and close events reach the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/render/ScreenRenderer.h"
#include "tests/support/TestWorld.h"

class RenderWindow : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        // Half size: a window pixel covers two device pixels each way.
        ASSERT_TRUE(screen().OpenWindow(error, 0.5f)) << error;
    }
    engine::ScreenRenderer& screen() { return engine::ScreenRenderer::Get(); }
    static void Post(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
};

TEST_F(RenderWindow, AClickIsATouchAtTheDevicePixelUnderIt) {
    EXPECT_TRUE(screen().hasWindow());
    engine::Input& in = engine::Input::Get();
    Post(SDL_MOUSEBUTTONDOWN, 100, 100);
    Step();  // the render phase reads the window's events
    Step();  // the next input snapshot shows them
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Began);
    // Window (100, 100) from the top left is device (201, 1334 - 201) from the bottom left.
    EXPECT_EQ(in.GetTouch(0).position, engine::Vec2(201.0f, 1133.0f));
    Post(SDL_MOUSEMOTION, 150, 120);
    Step(2);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).position, engine::Vec2(301.0f, 1093.0f));
    Post(SDL_MOUSEBUTTONUP, 150, 120);
    Step(2);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Ended);
    Step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(RenderWindow, KeysAndTypedTextReachTheInput) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "はむ", sizeof(text.text.text));
    SDL_PushEvent(&text);
    Step(2);
    EXPECT_TRUE(engine::Input::Get().GetKeyDown(engine::KeyCode::Escape));
    EXPECT_EQ(engine::Input::Get().inputString(), "はむ");
}

TEST_F(RenderWindow, ClosingTheWindowAsksTheProgramToEnd) {
    Step();
    EXPECT_FALSE(screen().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Step();
    EXPECT_TRUE(screen().quitRequested());
    // Every frame of a window is drawn.
    EXPECT_EQ(screen().drawnFrame(), engine().currentFrame());
}

#pragma once
// Draws the immediate-mode layer's lists into the current framebuffer of the renderer's GL
// context: one program, one vertex array and the font picture, made on the first draw in a
// context and made again in the next one after a loss.
#include <cstdint>

struct ImDrawData;

namespace engine {

class ImmediateDrawer {
public:
    ImmediateDrawer() = default;
    ~ImmediateDrawer();
    ImmediateDrawer(const ImmediateDrawer&) = delete;
    ImmediateDrawer& operator=(const ImmediateDrawer&) = delete;

    // Draws the lists over what the framebuffer holds, the screen being width x height pixels.
    // `context` names the GL context in use: another one than last time drops what was made.
    // The font picture (RGBA, `fontWidth` x `fontHeight`) is sent once per context.
    void Draw(const ImDrawData& data, const unsigned char* fontPixels, int fontWidth, int fontHeight, int width,
              int height, std::uint64_t context);

private:
    bool Make(const unsigned char* fontPixels, int fontWidth, int fontHeight);
    void Forget();

    std::uint64_t m_context = 0;
    unsigned m_program = 0, m_vao = 0, m_vbo = 0, m_ebo = 0, m_font = 0;
    int m_projection = -1, m_sampler = -1;
};

}  // namespace engine

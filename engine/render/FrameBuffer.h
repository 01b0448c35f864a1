#pragma once
// An off-screen picture with a depth buffer in the GL context: what the cameras and canvases
// draw into, read back as pixels (row 0 at the bottom, as textures keep them).
#include <vector>

#include "engine/Texture.h"

namespace engine {

class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Makes (or remakes) the buffer at the size; false when the context cannot.
    bool Ensure(int width, int height);
    unsigned id() const { return m_fbo; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Replaces the colour with the pixels (width x height, bottom row first).
    void Upload(const std::vector<Color32>& pixels);
    // The colour as pixels, bottom row first; alpha forced to 255 when `opaque`.
    std::vector<Color32> Read(bool opaque) const;

private:
    void Release();

    unsigned m_fbo = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace engine

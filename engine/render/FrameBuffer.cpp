/*
 * Keeps a colour texture and a depth-stencil renderbuffer attached to one framebuffer object, and
 * moves pixels in and out of the colour. Ensure has to succeed before there is anything to upload
 * to or read from; until then the size is 0 x 0 and a read returns no pixels. The GL calls, those
 * of the destructor included, need the owning context to be current.
 */
#include "engine/render/FrameBuffer.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>

#include "engine/render/ProgramLibrary.h"

namespace engine {

namespace {

// Alpha 255 in every pixel, a word at a time: the loop then runs several pixels per instruction,
// where one byte store per pixel cost a frame of 750 x 1334 about 0.4 ms.
void ForceOpaque(std::vector<Color32>& pixels) {
    // The mask is built by copying the bytes of a colour, so it covers the alpha byte in either
    // byte order. This relies on a colour being exactly one 32-bit word.
    static_assert(sizeof(Color32) == sizeof(std::uint32_t));
    const Color32 onlyAlpha{0, 0, 0, 255};
    std::uint32_t alpha = 0;
    std::memcpy(&alpha, &onlyAlpha, sizeof alpha);
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(pixels.data());
    const size_t count = pixels.size();
    for (size_t i = 0; i < count; ++i) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i * sizeof word, sizeof word);
        word |= alpha;
        std::memcpy(bytes + i * sizeof word, &word, sizeof word);
    }
}

}  // namespace

FrameBuffer::~FrameBuffer() { Release(); }

void FrameBuffer::Release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_color) glDeleteTextures(1, &m_color);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names make a second release harmless and let Ensure start afresh.
    m_fbo = m_color = m_depth = 0;
    m_width = m_height = 0;
}

bool FrameBuffer::Ensure(int width, int height) {
    // An unchanged size keeps the buffer with its contents, and leaves the framebuffer binding as
    // it was.
    if (m_fbo && m_width == width && m_height == height) return true;
    Release();
    // Binding on the scratch unit leaves the textures bound to the other units alone.
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kScratchTextureUnit);
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        // Unbinds the incomplete framebuffer before its parts are deleted; on success the new one
        // stays bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void FrameBuffer::Upload(const std::vector<Color32>& pixels) {
    // Pixels of any other count are ignored, since GL would read width x height of them
    // regardless.
    if (pixels.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) return;
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

std::vector<Color32> FrameBuffer::Read(bool opaque) const {
    std::vector<Color32> out(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    if (out.empty()) return out;
    // Binds for reading only, so the current draw target stays in place. The read waits until the
    // drawing into this buffer is finished.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (opaque) ForceOpaque(out);
    return out;
}

}  // namespace engine

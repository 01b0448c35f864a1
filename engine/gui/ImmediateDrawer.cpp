/*
 * Turns ImGui draw lists into OpenGL calls. Draw remakes its objects through Forget and Make when
 * the context number changes, sets the GL state it depends on, then uploads each list into the
 * same two buffers and issues one indexed draw per visible command. The object names mean
 * something only in the context that m_context records, so that one has to be current when Draw is
 * called. Afterwards blending and scissoring are off, but the viewport, the program and other
 * state stay as Draw set them.
 */
#include "engine/gui/ImmediateDrawer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/Engine.h"
#include "engine/render/ProgramLibrary.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(#version 330 core
uniform mat4 u_projection;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
})";

// ImGui's plain shapes sample a white texel of the font picture, so one texture and one program
// serve text and fills alike.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D u_font;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * texture(u_font, v_uv); })";

}  // namespace

ImmediateDrawer::~ImmediateDrawer() {
    // The objects belong to a context that may already be gone; the context frees them itself.
}

// Drops the names without deleting them, since deleting in the new context could free objects
// there that carry the same numbers.
void ImmediateDrawer::Forget() {
    m_program = m_vao = m_vbo = m_ebo = m_font = 0;
    m_projection = m_sampler = -1;
}

bool ImmediateDrawer::Make(const unsigned char* fontPixels, int fontWidth, int fontHeight) {
    std::string error;
    // On failure m_program is 0 while Draw has already noted the context, so the error is logged
    // once per context and later draws return early.
    m_program = ProgramLibrary::LinkProgram(kVertex, kFragment, error);
    if (!m_program) {
        if (Engine::HasCurrent()) Engine::Current().log().Error("The immediate-mode layer cannot draw: " + error);
        return false;
    }
    m_projection = glGetUniformLocation(m_program, "u_projection");
    m_sampler = glGetUniformLocation(m_program, "u_font");

    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ebo);
    glBindVertexArray(m_vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
    // must be bound before the three layouts are given.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
    glBindVertexArray(0);

    glGenTextures(1, &m_font);
    glBindTexture(GL_TEXTURE_2D, m_font);
    // No mipmaps are made, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, fontWidth, fontHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, fontPixels);
    return true;
}

void ImmediateDrawer::Draw(const ImDrawData& data, const unsigned char* fontPixels, int fontWidth, int fontHeight,
                           int width, int height, std::uint64_t context) {
    if (data.CmdListsCount == 0 || width <= 0 || height <= 0 || !fontPixels) return;
    if (context != m_context) {
        // A new context: what the old one held went with it.
        Forget();
        m_context = context;
        if (!Make(fontPixels, fontWidth, fontHeight)) return;
    }
    if (!m_program) return;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha is blended with a source factor of one so that coverage adds up: 0.5 over 0.5 gives
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);

    // The lists are in pixels from the top-left corner; the framebuffer's rows start at the bottom.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL expects. For a 750 x 1334 screen at the origin, x 0 and 750 become
    // -1 and 1, and y 0 and 1334 become 1 and -1.
    const float projection[16] = {
        2.0f / (r - l), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / (t - b), 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f,
        (r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f,
    };
    glUseProgram(m_program);
    glUniformMatrix4fv(m_projection, 1, GL_FALSE, projection);
    glUniform1i(m_sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_font);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            const float x0 = std::max(cmd.ClipRect.x - l, 0.0f), y0 = std::max(cmd.ClipRect.y - t, 0.0f);
            const float x1 = std::min(cmd.ClipRect.z - l, static_cast<float>(width));
            const float y1 = std::min(cmd.ClipRect.w - t, static_cast<float>(height));
            // Nothing visible remains, and a negative size would make glScissor fail.
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor box counts from the bottom: on a height of 1334, rows 100 to 140 from
            // the top give y 1194 and height 40.
            glScissor(static_cast<int>(x0), static_cast<int>(height - y1), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0));
            // The command's indices count from VtxOffset, which this call adds to each one.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    // Left on, the last command's rectangle would also clip later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine

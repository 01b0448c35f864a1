#pragma once
// The GLSL programs of the renderer, compiled on first use in the current context. A shader
// description names one of them ("program = diffuse"); skinned renderers take the skinned
// variant of the same program. Built in:
//   unlit_color    _Color x vertex colour
//   unlit_texture  _Color x _MainTex x vertex colour (also "ui" for meshes drawn like widgets)
//   diffuse        unlit_texture lit by the directional light and ambient, with shadows
//   bumped         diffuse with the tangent-space normal map _BumpMap
//   fur            diffuse whose shells grow strands from _FurTex
//   fade_mask      _Color, alpha x saturate(1 - _Range x (2 - _MaskTex red))
//   placeholder    a magenta checker: what an asset that cannot be drawn shows
//   depth          the shadow map's depth pass
// More programs can be defined from GLSL text (Define); a program that does not compile or
// link is reported once, with the description's name and the compiler's words, and draws as
// the placeholder.
#include <map>
#include <string>
#include <tuple>

namespace engine {

// Where the programs find their inputs; -1 for those a program does not use.
struct ProgramHandle {
    unsigned id = 0;
    int model = -1, viewProj = -1, normalMatrix = -1, lightViewProj = -1, bones = -1, bonesPerVertex = -1;
    int color = -1, mainTex = -1, bumpMap = -1, furTex = -1, maskTex = -1, range = -1, shadowMap = -1;
    int lightDir = -1, ambient = -1, shadows = -1, hasNormals = -1, cameraPos = -1, shell = -1, shellLayer = -1;
    int opaque = -1, furDensity = -1, hasTangents = -1;
    // The canvas program's.
    int targetSize = -1, texture = -1;
    bool placeholder = false;
};

class ProgramLibrary {
public:
    // The most bones a skinned mesh may have.
    static constexpr int kMaxBones = 128;
    // The texture unit that making and filling textures binds on: no program samples it, so a
    // texture made while inputs are being bound never displaces one of them.
    static constexpr int kScratchTextureUnit = 7;

    ProgramLibrary() = default;
    ~ProgramLibrary();
    ProgramLibrary(const ProgramLibrary&) = delete;
    ProgramLibrary& operator=(const ProgramLibrary&) = delete;

    // Whether the name is a built-in or defined program.
    bool Knows(const std::string& program) const;
    // Variants of the built-in programs, chosen per draw so that no pixel pays for a branch
    // its draw never takes: a mesh without normals lights its faces by their own normal, only
    // a receiver samples the shadow map, and only a mesh with colours passes them on.
    static constexpr unsigned kFaceNormals = 1u;
    static constexpr unsigned kReceivesShadows = 2u;
    static constexpr unsigned kVertexColors = 4u;

    // The program for a scene draw; `asset` names the shader description for reports. An
    // unknown program or one that fails to build gives the placeholder (reported once).
    const ProgramHandle& Scene(const std::string& program, bool skinned, const std::string& asset,
                               unsigned features = 0);
    // The program that draws the canvases' quads in pixels.
    const ProgramHandle& Canvas();

    // A program of its own from GLSL 330 core sources, under a name shader descriptions use.
    // The vertex stage reads the scene's attributes (location 0 position, 1 normal, 2 uv,
    // 3 colour) and uniforms (uModel, uViewProj, uColor, uMainTex ...).
    static void Define(const std::string& program, const std::string& vertex, const std::string& fragment);
    // Forgets the defined programs.
    static void ClearDefined();
    // A linked program from two GLSL stages in the current context; 0 with the compiler's or
    // linker's words in `error`.
    static unsigned LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

private:
    const ProgramHandle& Build(const std::string& program, bool skinned, const std::string& asset, unsigned features);
    static ProgramHandle Locate(unsigned id);

    std::map<std::tuple<std::string, bool, unsigned>, ProgramHandle> m_programs;
    ProgramHandle m_canvas;
    bool m_canvasBuilt = false;
};

}  // namespace engine

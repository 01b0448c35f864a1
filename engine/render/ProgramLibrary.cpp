/*
 * Builds the renderer's GLSL programs on demand by putting a prefix of #define lines before shared
 * sources, linking the two stages and looking up their uniform locations. Scene searches a cache
 * keyed by name, skinning and feature bits and calls Build on a miss; Build takes built-in or
 * defined text through Link and then Locate. A failed build is logged and cached as a copy of the
 * placeholder's handle, so the same key is neither retried nor reported again. Defined sources are
 * shared by all library objects, while linked programs are held per object. Building needs a
 * current GL context, and Define has to come before the first request for its name.
 */
#include "engine/render/ProgramLibrary.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "engine/Engine.h"

namespace engine {
namespace {

constexpr std::string_view kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aTangent;
layout(location = 5) in vec4 aBones;
layout(location = 6) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform float uShell;
#ifdef SKINNED
uniform mat4 uBones[MAX_BONES];
uniform int uBonesPerVertex;
#endif
// Only what the variant's fragments read is passed on: the rasterizer sets up and interpolates
// every output of every triangle.
#ifdef FACE_NORMALS
out vec3 vWorld;
#else
out vec3 vNormal;
#endif
out vec2 vUv;
#ifdef VERTEX_COLORS
out vec4 vColor;
#endif
#ifdef NORMAL_MAP
out vec4 vTangent;
#endif
#ifdef RECEIVE_SHADOWS
out vec3 vLight;
#endif
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 n = aNormal;
    vec3 t = aTangent.xyz;
#ifdef SKINNED
    // A bone that is missing has an all-zero matrix and moves nothing.
    mat4 skin = mat4(0.0);
    float total = 0.0;
    for (int k = 0; k < 4; ++k) {
        if (k >= uBonesPerVertex) break;
        float w = aWeights[k];
        int i = int(aBones[k] + 0.5);
        if (w <= 0.0 || i < 0 || i >= MAX_BONES) continue;
        mat4 m = uBones[i];
        if (m[3][3] == 0.0) continue;
        skin += m * w;
        total += w;
    }
    if (total > 0.0) {
        skin /= total;
        p = skin * p;
        n = mat3(skin) * n;
        t = mat3(skin) * t;
    }
#endif
    vec4 world = uModel * p;
    vec3 wn = uNormalMatrix * n;
#ifdef FUR
    float len = length(wn);
    if (len > 1e-6) world.xyz += wn / len * uShell;
#endif
#ifdef FACE_NORMALS
    vWorld = world.xyz;
#else
    vNormal = wn;
#endif
#ifdef NORMAL_MAP
    vTangent = vec4(mat3(uModel) * t, aTangent.w);
#endif
    vUv = aUv;
#ifdef VERTEX_COLORS
    vColor = aColor;
#endif
#ifdef RECEIVE_SHADOWS
    // The light's projection is orthographic, so its map coordinates interpolate exactly.
    vec4 light = uLightViewProj * world;
    vLight = light.xyz / light.w * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

// The depth, placeholder and fade variants return early, so texture, fur and lighting code affects
// only the others. In the fade, uRange 0.5 gives alpha 0.5 where the mask is 1 and alpha 0 where
// it is 0. A negative uShellLayer marks the skin pass and skips the strand test; at layer 0.5 a
// strand below 0.55 is discarded and the rest get alpha 0.5. The opaque override comes last so
// that neither texture nor vertex alpha leaks into an opaque draw.
constexpr std::string_view kSceneFragment = R"(
#ifdef FACE_NORMALS
in vec3 vWorld;
#else
in vec3 vNormal;
#endif
in vec2 vUv;
#ifdef VERTEX_COLORS
in vec4 vColor;
#endif
#ifdef NORMAL_MAP
in vec4 vTangent;
#endif
#ifdef RECEIVE_SHADOWS
in vec3 vLight;
#endif
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform sampler2D uFurTex;
uniform sampler2D uMaskTex;
uniform sampler2DShadow uShadowMap;
uniform float uRange;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform int uShadows;
uniform int uHasNormals;
uniform int uHasTangents;
uniform vec3 uCameraPos;
uniform float uShellLayer;
uniform float uFurDensity;
uniform int uOpaque;
out vec4 fragColor;

float Lit(vec3 n) {
    float shadow = 1.0;
#ifdef RECEIVE_SHADOWS
    // One filtered comparison: the sampler blends the four nearest texels' results. Outside
    // the map its border (depth 1) leaves the point lit, and so does a depth beyond the far end.
    if (uShadows != 0) shadow = texture(uShadowMap, vec3(vLight.xy, min(vLight.z - 0.002, 1.0)));
#endif
    float diffuse = max(0.0, dot(n, uLightDir)) * shadow;
    return uAmbient + (1.0 - uAmbient) * diffuse;
}

vec3 SurfaceNormal() {
#ifdef FACE_NORMALS
    // The face's own normal, turned towards the viewer.
    vec3 toCamera = uCameraPos - vWorld;
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, toCamera) < 0.0) n = -n;
#else
    // A zero normal stays zero (ambient light only) rather than dividing by nothing.
    vec3 n = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-12));
#endif
#ifdef NORMAL_MAP
    if (uHasTangents != 0 && length(vTangent.xyz) > 1e-6) {
        vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
        vec3 b = cross(n, t) * vTangent.w;
        vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
        n = normalize(t * m.x + b * m.y + n * m.z);
    }
#endif
    return n;
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main() {
#ifdef DEPTH_ONLY
    fragColor = vec4(1.0);
    return;
#endif
#ifdef PLACEHOLDER
    vec2 cell = floor(gl_FragCoord.xy / 8.0);
    bool odd = mod(cell.x + cell.y, 2.0) >= 1.0;
    fragColor = odd ? vec4(1.0, 0.0, 1.0, 1.0) : vec4(0.15, 0.0, 0.15, 1.0);
    return;
#endif
#ifdef FADE
    float mask = texture(uMaskTex, vUv).r;
    fragColor = vec4(uColor.rgb, uColor.a * clamp(1.0 - uRange * (2.0 - mask), 0.0, 1.0));
    return;
#endif
    vec4 base = uColor;
#ifdef VERTEX_COLORS
    base *= vColor;
#endif
#ifndef NO_TEXTURE
    base *= texture(uMainTex, vUv);
#endif
#ifdef FUR
    if (uShellLayer >= 0.0) {
        // A strand stands on a cell of the fur's grid where its height reaches this shell.
        vec4 fur = texture(uFurTex, vUv);
        float strand = Hash(floor(vUv * uFurDensity)) * fur.a;
        if (strand < uShellLayer + 0.05) discard;
        base.rgb *= fur.rgb * mix(0.75, 1.1, uShellLayer);
        base.a = 1.0 - uShellLayer;
    }
#endif
#ifdef LIT
    base.rgb *= Lit(SurfaceNormal());
#endif
    if (uOpaque != 0) base.a = 1.0;
    fragColor = base;
}
)";

// Positions arrive in target pixels and are mapped to clip space, with y growing upwards. On an
// 800 by 600 target the point (400, 150) becomes (0, -0.5). The flat and noperspective qualifiers
// have to match those in the fragment stage.
constexpr std::string_view kCanvasVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
// A canvas is flat (no perspective to undo) and a graphic's triangles share one colour, so the
// rasterizer need not interpolate either per pixel.
noperspective out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kCanvasFragment = R"(
noperspective in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// The defines text follows the lines from Header, and each directive ends with a newline because
// the preprocessor needs it on a line of its own.
struct BuiltIn {
    const char* name;
    const char* defines;
};

// All entries share the same two scene sources and differ only in the code their defines switch
// on. NORMAL_MAP needs LIT beside it, since the surface normal is computed only for lighting. The
// placeholder entry must stay, because Build falls back on it by name.
constexpr BuiltIn kBuiltIns[] = {
    {"unlit_color", "#define NO_TEXTURE\n"},
    {"unlit_texture", ""},
    {"ui", ""},
    {"diffuse", "#define LIT\n"},
    {"bumped", "#define LIT\n#define NORMAL_MAP\n"},
    {"fur", "#define LIT\n#define FUR\n"},
    {"fade_mask", "#define FADE\n"},
    {"placeholder", "#define PLACEHOLDER\n"},
    {"depth", "#define DEPTH_ONLY\n"},
};

// The returned pointer refers to the constant table, so it stays valid for the whole run; null
// means the name is not built in.
const BuiltIn* FindBuiltIn(const std::string& name) {
    for (const BuiltIn& b : kBuiltIns)
        if (name == b.name) return &b;
    return nullptr;
}

struct Defined {
    std::string vertex, fragment;
};

// Created at the first call and shared by every ProgramLibrary, which lets the static Define work
// before any library exists.
std::map<std::string, Defined>& DefinedPrograms() {
    static std::map<std::string, Defined> programs;
    return programs;
}

// The version line has to come first, as GLSL allows only blanks and comments before it. The same
// header goes to both stages, so the outputs of one and the inputs of the other are switched
// together. Skinned with feature bits 5, for example, gives SKINNED, MAX_BONES, FACE_NORMALS and
// VERTEX_COLORS.
std::string Header(bool skinned, unsigned features) {
    std::string h = "#version 330 core\n";
    if (skinned) h += "#define SKINNED\n#define MAX_BONES " + std::to_string(ProgramLibrary::kMaxBones) + "\n";
    if (features & ProgramLibrary::kFaceNormals) h += "#define FACE_NORMALS\n";
    if (features & ProgramLibrary::kReceivesShadows) h += "#define RECEIVE_SHADOWS\n";
    if (features & ProgramLibrary::kVertexColors) h += "#define VERTEX_COLORS\n";
    return h;
}

std::string InfoLog(unsigned object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log; at least one
    // byte is kept so the buffer is never empty. The terminator and trailing newlines are trimmed
    // below so the text fits inside a one-line message.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

unsigned CompileStage(GLenum stage, const std::string& source, std::string& error) {
    const unsigned s = glCreateShader(stage);
    const char* text = source.c_str();
    // With null lengths GL reads up to the terminating zero, and it copies the text, so the source
    // need not outlive this call.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a program the caller must delete, or 0 with the reason in error. On success error is
// left as it was. Each failure path deletes what was created before it, so nothing is left over.
unsigned Link(const std::string& vertex, const std::string& fragment, std::string& error) {
    const unsigned vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const unsigned fs = CompileStage(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // stages need no further tracking on either outcome.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Without a current engine there is no log to write to, and the message is dropped.
void Report(const std::string& message) {
    if (Engine::HasCurrent()) Engine::Current().log().Error(message);
}

}  // namespace

// Handles flagged as placeholder borrow the id of the real placeholder entry, which is not flagged
// itself. Skipping them means that each id is deleted once, through the entry that owns it.
ProgramLibrary::~ProgramLibrary() {
    // The context may be gone already; deleting names of a lost context is harmless.
    for (auto& [key, p] : m_programs)
        if (p.id && !p.placeholder) glDeleteProgram(p.id);
    if (m_canvas.id) glDeleteProgram(m_canvas.id);
}

// Only the name is checked and nothing is compiled, so a known program may still end up drawing as
// the placeholder.
bool ProgramLibrary::Knows(const std::string& program) const {
    return FindBuiltIn(program) || DefinedPrograms().count(program) > 0;
}

// A uniform that is absent or optimized away gets -1, which the glUniform calls silently ignore,
// so callers may set inputs a variant lacks. The program is left current on return.
ProgramHandle ProgramLibrary::Locate(unsigned id) {
    ProgramHandle h;
    h.id = id;
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    h.model = at("uModel");
    h.viewProj = at("uViewProj");
    h.normalMatrix = at("uNormalMatrix");
    h.lightViewProj = at("uLightViewProj");
    h.bones = at("uBones");
    h.bonesPerVertex = at("uBonesPerVertex");
    h.color = at("uColor");
    h.mainTex = at("uMainTex");
    h.bumpMap = at("uBumpMap");
    h.furTex = at("uFurTex");
    h.maskTex = at("uMaskTex");
    h.range = at("uRange");
    h.shadowMap = at("uShadowMap");
    h.lightDir = at("uLightDir");
    h.ambient = at("uAmbient");
    h.shadows = at("uShadows");
    h.hasNormals = at("uHasNormals");
    h.hasTangents = at("uHasTangents");
    h.cameraPos = at("uCameraPos");
    h.shell = at("uShell");
    h.shellLayer = at("uShellLayer");
    h.furDensity = at("uFurDensity");
    h.opaque = at("uOpaque");
    h.targetSize = at("uTargetSize");
    h.texture = at("uTexture");
    // Texture units are fixed per input.
    glUseProgram(id);
    // These numbers must agree with the units SceneDrawer binds to, such as 4 for the shadow map.
    // The shadow sampler needs its own unit, since GL refuses to draw when samplers of different
    // types point at the same one. The canvas texture can share unit 0 with the main texture
    // because no built-in program uses both.
    const std::pair<int, int> units[] = {{h.mainTex, 0}, {h.bumpMap, 1}, {h.furTex, 2},
                                         {h.maskTex, 3}, {h.shadowMap, 4}, {h.texture, 0}};
    for (const auto& [location, unit] : units)
        if (location >= 0) glUniform1i(location, unit);
    return h;
}

const ProgramHandle& ProgramLibrary::Scene(const std::string& program, bool skinned, const std::string& asset,
                                           unsigned features) {
    // Programs of their own take no variants.
    if (!FindBuiltIn(program)) features = 0;
    // The asset is not part of the key, so descriptions naming the same program share it, and a
    // failure is reported under whichever asked first.
    const auto key = std::make_tuple(program, skinned, features);
    if (auto it = m_programs.find(key); it != m_programs.end()) return it->second;
    return Build(program, skinned, asset, features);
}

// Called by Scene on a cache miss, and stores an entry under the key whether or not the build
// succeeds. Built-in names are tried first, so a defined program of the same name is not reached.
const ProgramHandle& ProgramLibrary::Build(const std::string& program, bool skinned, const std::string& asset,
                                           unsigned features) {
    const auto key = std::make_tuple(program, skinned, features);
    std::string vertex, fragment, error;
    if (const BuiltIn* b = FindBuiltIn(program)) {
        const std::string head = Header(skinned, features) + b->defines;
        vertex = head + std::string(kSceneVertex);
        fragment = head + std::string(kSceneFragment);
    } else if (auto it = DefinedPrograms().find(program); it != DefinedPrograms().end()) {
        vertex = it->second.vertex;
        fragment = it->second.fragment;
    } else {
        error = "no such program";
    }
    // An unknown name has already set the error, so linking is skipped and the report gives that
    // reason.
    unsigned id = error.empty() ? Link(vertex, fragment, error) : 0;
    // Map nodes do not move when others are inserted, so this reference stays good as more
    // programs are added; SceneDrawer relies on that when it keeps pointers to handles.
    if (id) return m_programs[key] = Locate(id);
    Report("Shader \"" + asset + "\": program \"" + program + "\" cannot be built (" + error +
           "); drawing a placeholder");
    // A failing placeholder gets an empty handle with id 0 here, as asking Scene for it again
    // would recurse without end. Other programs get the placeholder with the same skinning and no
    // features.
    const ProgramHandle& fallback = program == "placeholder" ? ProgramHandle{} : Scene("placeholder", skinned, asset);
    ProgramHandle copy = fallback;
    copy.placeholder = true;
    return m_programs[key] = copy;
}

const ProgramHandle& ProgramLibrary::Canvas() {
    if (m_canvasBuilt) return m_canvas;
    // Set before the attempt, so a failed build is reported once and later calls return the handle
    // with id 0 instead of compiling again.
    m_canvasBuilt = true;
    std::string error;
    const std::string head = "#version 330 core\n";
    if (unsigned id = Link(head + std::string(kCanvasVertex), head + std::string(kCanvasFragment), error))
        m_canvas = Locate(id);
    else
        Report("The canvas program cannot be built (" + error + ")");
    return m_canvas;
}

// Only stores the text; errors show up when Scene first builds it. The sources get no header, so
// they must carry their own version line. A library that has already built this name keeps its
// cached result.
void ProgramLibrary::Define(const std::string& program, const std::string& vertex, const std::string& fragment) {
    DefinedPrograms()[program] = Defined{vertex, fragment};
}

// Programs already linked stay cached in their libraries; only names not yet built become unknown.
void ProgramLibrary::ClearDefined() { DefinedPrograms().clear(); }

// The id is not recorded in any library, so deleting it is up to the caller.
unsigned ProgramLibrary::LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
    return Link(vertex, fragment, error);
}

}  // namespace engine

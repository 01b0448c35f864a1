#pragma once
// Named full-screen overlays: the cover value 0 is clear and 1 is covered. A fade of t seconds
// (-1: the default 0.25) sets its start value at once and then takes one step per frame end,
// the ceiling of t x 30 steps. Each overlay is a quad on the "UI" layer drawn by a camera of its
// own, so its place in the drawing order is its camera depth; the camera is on only while the
// overlay covers something.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

class Fade : public engine::Component {
public:
    static constexpr const char* DEFNAME = "Fade";
    static constexpr float DEFAILT_FADETIME = 0.25f;
    static inline const engine::Vec3 POSITION{0.0f, 0.0f, -10000.0f};

    // The overlay of that name, made once; a second Create returns the existing node unchanged.
    static engine::Node* Create(const std::optional<std::string>& iname = std::nullopt,
                                std::optional<float> idepth = std::nullopt,
                                std::optional<engine::Vec4> color = std::nullopt,
                                const std::optional<std::string>& resource_texture_path = std::nullopt);
    static Fade* Find(const std::optional<std::string>& iname = std::nullopt);

    static void FadeIn(float time = -1.0f, const std::optional<std::string>& iname = std::nullopt);
    static void FadeOut(float time = -1.0f, const std::optional<std::string>& iname = std::nullopt);
    static void FadeInSmooth(float time = -1.0f, const std::optional<std::string>& iname = std::nullopt);
    static void FadeOutSmooth(float time = -1.0f, const std::optional<std::string>& iname = std::nullopt);
    static float Alpha(const std::optional<std::string>& iname = std::nullopt);
    static bool IsDoneFadeIn(const std::optional<std::string>& iname = std::nullopt) { return Alpha(iname) == 0.0f; }
    static bool IsDoneFadeOut(const std::optional<std::string>& iname = std::nullopt);
    static void ShowImmediate(const std::optional<std::string>& iname = std::nullopt);
    static void Show(const std::optional<std::string>& iname = std::nullopt) { ShowImmediate(iname); }
    static void HideImmediate(const std::optional<std::string>& iname = std::nullopt);
    static void Hide(const std::optional<std::string>& iname = std::nullopt) { HideImmediate(iname); }

    void TEST_FADEIN() { FadeIn(-1.0f, node()->name()); }
    void TEST_FADEOUT() { FadeOut(-1.0f, node()->name()); }

    static constexpr const char* SHADER_PATH = "FadeM/shaders/UI-Fade-Alpha";
    static constexpr const char* DEFAULT_MASK_PATH = "FadeM/masks/all";

    engine::Vec4 m_fadeColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_masktexPath;
    // The mask handed to the overlay's shader; a white stand-in when the picture is missing.
    std::shared_ptr<engine::Texture> m_masktex;
    // The child "obj" that carries the quad, and the quad's renderer.
    engine::Ref<engine::Node> m_obj;
    engine::Ref<engine::MeshRenderer> m_mr;
    // The overlay's own camera, on the overlay's node.
    engine::Ref<engine::Camera> m_cam;
    // The camera depth given at set-up.
    float m_depth = 40.0f;
    float m_alpha = 0.0f;

    // An overlay that Create did not enter under its node's name is an error.
    void Start() override;
    void OnDestroy() override;

private:
    static inline std::optional<std::map<std::string, Fade*>> D;
    void Setup(std::optional<float> idepth);
    void SetAlpha(float a);
    void Run(float from, float to, float time);
    engine::Routine FadeRoutine(float from, float to, float time);
};

// The white overlay over the 3D view.
class Fade3D {
public:
    static inline std::string name = "Fade3D";
    static engine::Node* Create(const std::string& iname, float depth);
    static void FadeIn(float time = -1.0f) { Fade::FadeIn(time, name); }
    static void FadeOut(float time = -1.0f) { Fade::FadeOut(time, name); }
    static void FadeInIfNeed(float time = -1.0f) { if (Fade::Alpha(name) == 1.0f) Fade::FadeIn(time, name); }
    static void ShowImmediate() { Fade::ShowImmediate(name); }
    static void Show() { Fade::Show(name); }
    static void HideImmediate() { Fade::HideImmediate(name); }
    static void Hide() { Fade::Hide(name); }
    static float Alpha() { return Fade::Alpha(name); }
};

// The black overlay over the 3D view.
class Fade3Db {
public:
    static inline std::string name = "Fade3Db";
    static inline engine::Ref<engine::Node> m_obj;
    static engine::Node* Create(const std::string& iname, float depth);
    // Switches every renderer below the overlay's node on or off; cover value and camera stay.
    static void RenderOnOff(bool b);
    static void FadeIn(float time = -1.0f) { Fade::FadeIn(time, name); }
    static void FadeOut(float time = -1.0f) { Fade::FadeOut(time, name); }
    static void FadeInIfNeed(float time = -1.0f) { Fade::FadeInSmooth(time, name); }
    static void FadeOutIfNeed(float time = -1.0f) { Fade::FadeOutSmooth(time, name); }
    static void ShowImmediate() { Fade::ShowImmediate(name); }
    static void Show() { Fade::Show(name); }
    static void HideImmediate() { Fade::HideImmediate(name); }
    static void Hide() { Fade::Hide(name); }
    static float Alpha() { return Fade::Alpha(name); }
};

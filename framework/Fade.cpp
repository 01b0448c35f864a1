/*
 * Covers the screen with a masked quad drawn by a camera of its own, where alpha 0 is clear and 1
 * is fully covered. Create builds an instance and registers it in D under its name; the static
 * operations look it up there and do nothing when the name is unknown. Timed fades pass through
 * Run to FadeRoutine, and every change of alpha ends in SetAlpha, which keeps the material, the
 * camera and m_alpha in step.
 */
#include "framework/Fade.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "framework/Debug.h"
#include "util/HierarchyUtility.h"
#include "util/MeshUtil.h"

engine::Node* Fade::Create(const std::optional<std::string>& iname, std::optional<float> idepth,
                           std::optional<engine::Vec4> color, const std::optional<std::string>& resource_texture_path) {
    const std::string name = iname.value_or(DEFNAME);
    if (Fade* existing = Find(name)) {
        Debug::Log("Fade " + name + " exists already");
        return existing->node();
    }
    engine::Node* n = engine::Node::Create(name);
    Fade* f = n->AddComponent<Fade>();
    f->m_masktexPath = resource_texture_path.value_or(DEFAULT_MASK_PATH);
    f->m_masktex = engine::Texture::Load(f->m_masktexPath);
    if (!f->m_masktex) {
        Debug::LogWarning("Fade mask missing: " + f->m_masktexPath);
        f->m_masktex = engine::Texture::Solid(engine::Color32{255, 255, 255, 255});
    }
    f->Setup(idepth);
    if (!D) D.emplace();
    (*D)[name] = f;
    if (color) f->m_fadeColor = *color;
    return n;
}

Fade* Fade::Find(const std::optional<std::string>& iname) {
    if (!D) return nullptr;
    auto it = D->find(iname.value_or(DEFNAME));
    return it == D->end() ? nullptr : it->second;
}

void Fade::Setup(std::optional<float> idepth) {
    if (m_obj) return;
    node()->SetPosition(POSITION);

    engine::Node* obj = engine::Node::Create("obj", node());
    obj->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 1.0f));
    // The camera's view is 1 unit high (twice orthographicSize), and the quad is 1.1 * 1.2 = 1.32
    // high and 1.1 * 0.7 = 0.77 wide, so it covers views up to that width.
    obj->SetLocalScale(engine::Vec3(0.7f, 1.2f, 1.0f));
    const int uiLayer = engine::Layers::NameToLayer("UI");
    obj->SetLayer(uiLayer);
    m_obj = obj;

    auto* mr = obj->AddComponent<engine::MeshRenderer>();
    mr->mesh = MeshUtil::CreateRectangle(1.1f, 1.1f, true);
    auto shader = engine::Shader::Find(SHADER_PATH);
    if (!shader) Debug::LogWarning(std::string("Fade shader missing: ") + SHADER_PATH);
    auto material = std::make_shared<engine::Material>(shader);
    material->SetTexture("_MaskTex", m_masktex);
    material->SetColor("_Color", m_fadeColor);
    mr->SetMaterial(material);
    m_mr = mr;

    auto* cam = node()->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 10.0f;
    cam->orthographicSize = 0.5f;
    // An unknown layer is negative and cannot be shifted by; mask 0 then draws nothing.
    cam->cullingMask = uiLayer >= 0 ? 1 << uiLayer : 0;
    m_depth = idepth.value_or(40.0f);
    cam->depth = m_depth;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    m_cam = cam;

    SetAlpha(0.0f);
}

void Fade::SetAlpha(float a) {
    a = a < 0.0f ? 0.0f : std::min(a, 1.0f);
    if (engine::MeshRenderer* mr = m_mr.get())
        if (auto material = mr->material()) {
            // The colour is taken on every change, so one stored after set-up shows from the next.
            material->SetColor("_Color", m_fadeColor);
            material->SetFloat("_Range", 1.0f - a);
        }
    // At alpha 0 the camera is off, so a clear fade costs no drawing. The clamp above makes the
    // exact comparison work for values below 0 too.
    if (engine::Camera* cam = m_cam.get()) cam->SetEnabled(a != 0.0f);
    m_alpha = a;
}

void Fade::Start() {
    // The node's name must be a key in D, which Create sees to; a Fade added another way, or
    // renamed before this runs, throws.
    if (!D || D->find(node()->name()) == D->end()) throw std::runtime_error("");
}

void Fade::OnDestroy() {
    if (!D) return;
    auto it = D->find(node()->name());
    // The entry is erased only if it is this one, so another Fade registered under the same name
    // survives.
    if (it != D->end() && it->second == this) D->erase(it);
}

void Fade::Run(float from, float to, float time) {
    // A fade still running is stopped first, or two routines would set the alpha in turn. A time
    // of -1 picks the default length, and 0 jumps to the end value within this call.
    StopAllRoutines();
    if (time == -1.0f) time = DEFAILT_FADETIME;
    if (time == 0.0f) {
        SetAlpha(to);
        return;
    }
    StartRoutine(FadeRoutine(from, to, time));
}

engine::Routine Fade::FadeRoutine(float from, float to, float time) {
    // Time is counted in frames at 30 per second: 0.5 gives n = 15 and steps of 1/15 from 0 to 1.
    // At another frame rate the real length differs.
    const int n = static_cast<int>(std::ceil(time * 30.0f));
    const float d = n > 0 ? (to - from) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i <= n; ++i) {
        SetAlpha(from + d * static_cast<float>(i));
        co_await engine::EndOfFrame{};
    }
    // The sum of steps may miss the target by a rounding error, and IsDoneFadeOut compares with
    // exactly 1.
    SetAlpha(to);
}

void Fade::FadeIn(float time, const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->Run(1.0f, 0.0f, time);
}

void Fade::FadeOut(float time, const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->Run(0.0f, 1.0f, time);
}

void Fade::FadeInSmooth(float time, const std::optional<std::string>& iname) {
    // Starting from the current alpha avoids a jump when a fade is cut short; from 0.4 it still
    // takes the full time, in smaller steps.
    if (Fade* f = Find(iname)) f->Run(f->m_alpha, 0.0f, time);
}

void Fade::FadeOutSmooth(float time, const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->Run(f->m_alpha, 1.0f, time);
}

float Fade::Alpha(const std::optional<std::string>& iname) {
    Fade* f = Find(iname);
    return f ? f->m_alpha : 0.0f;
}

bool Fade::IsDoneFadeOut(const std::optional<std::string>& iname) {
    Fade* f = Find(iname);
    return f && f->m_alpha == 1.0f;
}

void Fade::ShowImmediate(const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->SetAlpha(0.0f);
}

void Fade::HideImmediate(const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->SetAlpha(1.0f);
}

engine::Node* Fade3D::Create(const std::string& iname, float depth) {
    name = iname;
    return Fade::Create(iname, depth);
}

engine::Node* Fade3Db::Create(const std::string& iname, float depth) {
    name = iname;
    engine::Node* n = Fade::Create(iname, depth, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    m_obj = n;
    return n;
}

void Fade3Db::RenderOnOff(bool b) {
    engine::Node* n = m_obj.get();
    if (!n) return;
    // Only the renderers are switched, so the fade's alpha keeps its value meanwhile.
    HierarchyUtility::TraverseComponent<engine::Renderer>(n, [b](engine::Renderer* r) { r->SetEnabled(b); });
}

#include "framework/Fade.h"

#include <algorithm>
#include <cmath>

#include "framework/Debug.h"

engine::Node* Fade::Create(const std::optional<std::string>& iname, std::optional<float> idepth,
                           std::optional<engine::Vec4> color, const std::optional<std::string>& resource_texture_path) {
    const std::string name = iname.value_or(DEFNAME);
    if (Fade* existing = Find(name)) {
        Debug::Log("Fade " + name + " exists already");
        return existing->node();
    }
    engine::Node* n = engine::Node::Create(name);
    Fade* f = n->AddComponent<Fade>();
    f->m_masktexPath = resource_texture_path.value_or("FadeM/masks/all");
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
    node()->SetPosition(POSITION);
    m_depth = idepth.value_or(40.0f);
    SetAlpha(0.0f);
}

void Fade::SetAlpha(float a) { m_alpha = a < 0.0f ? 0.0f : std::min(a, 1.0f); }

void Fade::OnDestroy() {
    if (!D) return;
    auto it = D->find(node()->name());
    if (it != D->end() && it->second == this) D->erase(it);
}

void Fade::Run(float from, float to, float time) {
    StopAllRoutines();
    if (time == -1.0f) time = DEFAILT_FADETIME;
    if (time == 0.0f) {
        SetAlpha(to);
        return;
    }
    StartRoutine(FadeRoutine(from, to, time));
}

engine::Routine Fade::FadeRoutine(float from, float to, float time) {
    const int n = static_cast<int>(std::ceil(time * 30.0f));
    const float d = n > 0 ? (to - from) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i <= n; ++i) {
        SetAlpha(from + d * static_cast<float>(i));
        co_await engine::EndOfFrame{};
    }
    SetAlpha(to);
}

void Fade::FadeIn(float time, const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->Run(1.0f, 0.0f, time);
}

void Fade::FadeOut(float time, const std::optional<std::string>& iname) {
    if (Fade* f = Find(iname)) f->Run(0.0f, 1.0f, time);
}

void Fade::FadeInSmooth(float time, const std::optional<std::string>& iname) {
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

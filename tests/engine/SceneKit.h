#pragma once
// Small 3D scenes for the renderer's tests: a camera, lit and unlit materials, meshes on nodes
// and pictures read back from the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Texture.h"

namespace scenekit {

inline engine::Color32 C(int r, int g, int b, int a = 255) {
    return engine::Color32{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                           static_cast<std::uint8_t>(a)};
}

// A camera at the position looking at the target, clearing to the colour.
inline engine::Camera* LookAt(const engine::Vec3& from, const engine::Vec3& to, engine::Vec4 background) {
    engine::Node* n = engine::Node::Create("Camera");
    n->SetPosition(from);
    const engine::Vec3 forward = glm::normalize(to - from);
    n->SetRotation(glm::quatLookAtLH(forward, engine::Vec3(0.0f, 1.0f, 0.0f)));
    auto* cam = n->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->fieldOfView = 50.0f;
    return cam;
}

inline std::shared_ptr<engine::Material> MaterialOf(const char* shader, engine::Vec4 color) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->SetColor(color);
    return m;
}

inline engine::MeshRenderer* Place(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                   std::shared_ptr<engine::Material> material, engine::Vec3 position,
                                   engine::Vec3 euler = engine::Vec3(0.0f)) {
    engine::Node* n = engine::Node::Create(name);
    n->SetPosition(position);
    n->SetLocalEulerAngles(euler);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// A checker of two colours, `cell` pixels a square.
inline std::shared_ptr<engine::Texture> Checker(int size, int cell, engine::Color32 a, engine::Color32 b) {
    auto t = std::make_shared<engine::Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, ((x / cell + y / cell) % 2) ? a : b);
    t->Apply();
    return t;
}

inline std::shared_ptr<engine::Texture> ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::Texture::FromImageBytes(bytes);
}

// Pixels whose channels differ from the other picture's by more than the tolerance.
inline int DifferingPixels(const engine::Texture& a, const engine::Texture& b, int tolerance) {
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
    int n = 0;
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            if (d(p.r, q.r) > tolerance || d(p.g, q.g) > tolerance || d(p.b, q.b) > tolerance) ++n;
        }
    return n;
}

// Pixels of the area (bottom-left origin, end exclusive) that satisfy the test.
template <class F>
int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(t.GetPixel32(x, y))) ++n;
    return n;
}

// The placeholder's magenta (or its dark squares).
inline bool IsPlaceholder(engine::Color32 c) {
    return (c.r > 200 && c.b > 200 && c.g < 60) || (c.r == 40 && c.g == 0 && c.b == 40) ||
           (c.r < 60 && c.g < 10 && c.b < 60 && c.r == c.b && c.r > 20);
}

}  // namespace scenekit

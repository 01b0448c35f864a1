// Speed of the renderer off screen at the phone's 750 x 1334: a generated stand-in for the cage
// (about 30,000 triangles, 20 textured materials, one skinned mesh of 60 bones with 14 blend
// shapes, shadows on) under a full-screen UI of 200 sprites and 30 texts. Two figures: a frame
// drawn and read back, and a frame of the loop that nothing reads (so nothing is drawn).
// Take the medians of the repetitions. The counter "all_threads_ms" is the processor time of
// every thread (the rasterizer's included) per frame: on a busy machine it moves less than
// the wall time, so compare it too. With HAMSTER_BENCH_PICTURES set to a folder, the first drawn
// frame of each level is saved there as render_<level>.png. The family scenes are timed on the
// generated content at "High" under the same UI: the cafe meeting (the cage shell, the cafe
// table and two idling hamsters under the event camera at field of view 22) and the birth
// studio (the studio set and the idling baby under the circling birth camera at field of view
// 10); their first frames are saved as render_cafe_watch.png and render_birth_studio.png.
// With HAMSTER_BENCH_COUNT=N the
// program draws N frames of the first level asked for and stops, for valgrind to count:
//   HAMSTER_BENCH_COUNT=2 valgrind --tool=callgrind --instr-atstart=no
//     bench_render --benchmark_filter='Drawn.*/1/'
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Primitives.h"
#include "engine/QualitySettings.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PackageFolders.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr int kMaterials = 20;
constexpr int kBones = 60;
constexpr int kBlendShapes = 14;
constexpr int kSprites = 200;
constexpr int kTexts = 30;

std::shared_ptr<engine::Texture> Pattern(int seed) {
    auto t = std::make_shared<engine::Texture>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool dot = ((x / (4 + seed % 5)) + (y / (3 + seed % 7))) % 2 == 0;
            t->SetPixel(x, y, dot ? Vec4(0.4f + 0.03f * static_cast<float>(seed), 0.6f, 0.8f, 1.0f) : Vec4(0.95f));
        }
    t->filterMode = engine::FilterMode::Trilinear;
    t->Apply();
    return t;
}

std::shared_ptr<engine::Material> Lit(const std::shared_ptr<engine::Texture>& texture) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    m->SetMainTexture(texture);
    return m;
}

engine::MeshRenderer* Place(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> m, Vec3 at) {
    Node* n = Node::Create("Prop");
    n->SetPosition(at);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(m));
    return r;
}

// A tail of 60 bones with 14 blend shapes that swell rings of it.
engine::SkinnedMeshRenderer* Creature(std::vector<Node*>& bones) {
    Node* root = Node::Create("Creature");
    root->SetPosition(Vec3(0.0f, 0.2f, 0.0f));
    auto mesh = engine::Primitives::Cylinder(0.4f, 3.0f, 32, kBones + 1);
    const float step = 3.0f / static_cast<float>(kBones);
    Node* parent = root;
    std::vector<std::string> names;
    for (int b = 0; b < kBones; ++b) {
        Node* bone = Node::Create("bone" + std::to_string(b), parent);
        bone->SetLocalPosition(Vec3(0.0f, b == 0 ? 0.0f : step, 0.0f));
        bones.push_back(bone);
        names.push_back(bone->name());
        parent = bone;
    }
    mesh->boneWeights.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const float f = mesh->vertices[i].y / step;
        const int b = std::min(static_cast<int>(f), kBones - 1);
        const float t = std::clamp(f - static_cast<float>(b), 0.0f, 1.0f);
        mesh->boneWeights[i] = engine::BoneWeight{b, std::min(b + 1, kBones - 1), 0, 0, 1.0f - t, t, 0.0f, 0.0f};
    }
    for (int s = 0; s < kBlendShapes; ++s) {
        engine::BlendShape shape;
        shape.name = "swell" + std::to_string(s);
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vec3 v = mesh->vertices[i];
            const float near = std::exp(-std::pow((v.y - 0.2f * static_cast<float>(s)) * 4.0f, 2.0f));
            shape.deltaVertices.push_back(Vec3(v.x, 0.0f, v.z) * near * 0.5f);
        }
        mesh->blendShapes.push_back(std::move(shape));
    }
    auto* r = root->AddComponent<engine::SkinnedMeshRenderer>();
    r->BindBones(root, names);
    for (Node* bone : bones) mesh->bindposes.push_back(bone->worldToLocalMatrix() * root->localToWorldMatrix());
    r->sharedMesh = mesh;
    r->SetSharedMaterial(Lit(Pattern(3)));
    return r;
}

void FullScreenUi() {
    Node* canvas = Node::Create("Canvas");
    canvas->SetLayer(engine::Layers::NameToLayer("UI"));
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->AddComponent<engine::CanvasScaler>();
    auto icon = Pattern(9);
    engine::Sprite s;
    s.name = "bench_icon";
    s.texture = icon;
    s.rect = engine::Rect{0.0f, 0.0f, 128.0f, 128.0f};
    engine::SpriteRegistry::Get().Add(s);
    for (int i = 0; i < kSprites; ++i) {
        Node* n = Node::Create("Image_" + std::to_string(i), canvas);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = Vec2(static_cast<float>(i % 10) * 70.0f - 315.0f, static_cast<float>(i / 10) * 60.0f - 600.0f);
        rt->sizeDelta = Vec2(60.0f, 50.0f);
        auto* img = n->AddComponent<engine::Image>();
        img->SetSprite("bench_icon");
        img->color = Vec4(1.0f, 1.0f, 1.0f, 0.8f);
    }
    for (int i = 0; i < kTexts; ++i) {
        Node* n = Node::Create("Text_" + std::to_string(i), canvas);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = Vec2(0.0f, static_cast<float>(i) * 40.0f - 600.0f);
        rt->sizeDelta = Vec2(700.0f, 40.0f);
        auto* t = n->AddComponent<engine::Text>();
        t->text = "ハムスターのおうち " + std::to_string(i) + " Hamster home";
        t->fontSize = 26;
        t->color = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    }
}

// The engine with the scene, and the bones that move every frame.
struct BenchWorld {
    std::unique_ptr<engine::Engine> e;
    std::vector<Node*> bones;
    engine::SkinnedMeshRenderer* creature = nullptr;
    int frame = 0;

    explicit BenchWorld(const std::string& level) {
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = "/tmp/hamster-render-bench";
        e = std::make_unique<engine::Engine>(std::move(o));
        engine::Screen::SetSize(750, 1334);
        engine::QualitySettings::Get().SetQualityLevel(level);
        Node* camNode = Node::Create("Camera");
        camNode->SetPosition(Vec3(0.0f, 4.0f, -7.0f));
        camNode->SetLocalEulerAngles(Vec3(28.0f, 0.0f, 0.0f));
        auto* cam = camNode->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = Vec4(0.6f, 0.75f, 0.9f, 1.0f);
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (int i = 0; i < kMaterials; ++i) materials.push_back(Lit(Pattern(i)));
        Place(engine::Primitives::Plane(12.0f, 12.0f, 40, 6.0f), materials[0], Vec3(0.0f));  // 3,200 triangles
        for (int i = 1; i < kMaterials; ++i) {
            const float a = static_cast<float>(i) * 0.33f;
            const Vec3 at(std::cos(a) * 4.0f, 0.6f, std::sin(a) * 4.0f);
            if (i % 2)
                Place(engine::Primitives::Sphere(0.6f, 32, 20), materials[static_cast<size_t>(i)], at);  // 1,280
            else
                Place(engine::Primitives::Box(Vec3(1.0f, 1.2f, 0.8f)), materials[static_cast<size_t>(i)], at);
        }
        creature = Creature(bones);  // 3,840 triangles
        // The rest of the 30,000 in a wall of small spheres.
        for (int i = 0; i < 12; ++i)
            Place(engine::Primitives::Sphere(0.25f, 32, 20), materials[static_cast<size_t>(i % kMaterials)],
                  Vec3(static_cast<float>(i) - 5.5f, 0.25f, 5.0f));
        FullScreenUi();
        e->Step();
    }
    ~BenchWorld() { engine::Screen::Reset(); }

    void Animate() {
        ++frame;
        for (size_t b = 0; b < bones.size(); ++b)
            bones[b]->SetLocalEulerAngles(Vec3(0.0f, 0.0f, 3.0f * std::sin(0.1f * static_cast<float>(frame + static_cast<int>(b)))));
        creature->SetBlendShapeWeight(frame % kBlendShapes, static_cast<float>(frame % 100));
    }
};

// Processor time of all the process's threads so far, in milliseconds.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// A drawn frame: animate, step, read back (which makes a headless frame drawn and waits for it).
void DrawFrame(BenchWorld& w) {
    w.Animate();
    w.e->Step();
    benchmark::DoNotOptimize(engine::ScreenRenderer::Get().ReadScreen());
}

// Under callgrind (--instr-atstart=no), counts the instructions of `frames` drawn frames after
// three that build programs and caches: a measure that stays the same on a busy machine.
void CountFrames(BenchWorld& w, int frames) {
    for (int i = 0; i < 3; ++i) DrawFrame(w);
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) DrawFrame(w);
    CALLGRIND_STOP_INSTRUMENTATION;
}

// The argument is the quality level: 0 "Low", 1 "High".
std::string LevelOf(const benchmark::State& state) {
    return engine::QualitySettings::levels()[static_cast<size_t>(state.range(0))].name;
}

void BM_DrawnFrame(benchmark::State& state) {
    BenchWorld w(LevelOf(state));
    engine::ScreenRenderer& r = engine::ScreenRenderer::Get();
    // The first frame as a picture, to look at (and compare across changes) when asked for.
    if (const char* dir = std::getenv("HAMSTER_BENCH_PICTURES")) {
        std::string error;
        if (!r.SaveScreenshot(std::string(dir) + "/render_" + LevelOf(state) + ".png", error))
            state.SkipWithError(error.c_str());
    }
    if (const char* counted = std::getenv("HAMSTER_BENCH_COUNT")) {
        CountFrames(w, std::atoi(counted));
        std::_Exit(0);
    }
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) DrawFrame(w);
    state.counters["all_threads_ms"] =
        benchmark::Counter(ProcessCpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawnFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(2.0);

void BM_FrameLoopWithoutDrawing(benchmark::State& state) {
    BenchWorld w(LevelOf(state));
    for (auto _ : state) {
        w.Animate();
        w.e->Step();
    }
}
BENCHMARK(BM_FrameLoopWithoutDrawing)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);

// The generated packages of the family scenes, opened from the build's packed folder.
std::shared_ptr<engine::AssetPackage> Packed(const std::string& path) {
    const auto file = engine::PackageFolders::Default("/tmp/hamster-render-bench").LocatePacked(path);
    return file ? engine::AssetPackage::OpenFile(*file, path) : nullptr;
}

Node* Instance(const std::string& package, const std::string& asset) {
    const auto pkg = Packed(package);
    const auto tpl = pkg ? pkg->LoadAsset<engine::ObjectTemplate>(asset) : nullptr;
    return tpl ? tpl->Instantiate(nullptr) : nullptr;
}

// A model idling in a clip of its set, as the scene players leave it.
Node* Idling(const std::string& package, const std::string& asset, const std::string& clipSet, const std::string& clip,
             const Vec3& at, float yaw, float scale) {
    Node* n = Instance(package, asset);
    if (!n) return nullptr;
    n->SetPosition(at);
    n->SetLocalEulerAngles(Vec3(0.0f, yaw, 0.0f));
    n->SetLocalScale(Vec3(scale));
    auto* anim = n->AddComponent<engine::Animation>();
    if (const auto set = Packed(clipSet))
        if (const auto c = set->LoadAsset<engine::AnimationClip>(clip)) {
            anim->AddClip(c, clip);
            anim->Play(clip);
        }
    return n;
}

// The two family scenes: 0 the cafe meeting, 1 the birth studio.
struct FamilyWorld {
    std::unique_ptr<engine::Engine> e;
    Node* camNode = nullptr;
    bool circling = false;
    bool complete = false;

    explicit FamilyWorld(int scene) {
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = "/tmp/hamster-render-bench";
        e = std::make_unique<engine::Engine>(std::move(o));
        engine::Screen::SetSize(750, 1334);
        engine::QualitySettings::Get().SetQualityLevel("High");
        camNode = Node::Create("EventCamera");
        auto* cam = camNode->AddComponent<engine::Camera>();
        cam->usePhysicalProperties = true;  // as the stage's event cameras
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = Vec4(0.55f, 0.62f, 0.7f, 1.0f);
        const std::string model = "ham_gold_model/";
        if (scene == 0) {
            camNode->SetPosition(Vec3(0.0f, 5.76f, 9.83f));
            camNode->SetLocalEulerAngles(Vec3(23.12f, 180.0f, 0.0f));
            cam->fieldOfView = 22.0f;
            complete = Instance("ham_bg_model/cage_a.fbx", "cage_a") &&
                       Instance("ham_stage/event_sets.fbx", "cafe_table") &&
                       Idling(model + "ham_gold_a.fbx", "ham_gold_a", "ham_gold_animclips_set/set0", "n_idle_01",
                              Vec3(1.4f, 1.0f, 0.8f), -30.0f, 1.0f) &&
                       Idling(model + "ham_gold_a.fbx", "ham_gold_a", "ham_gold_animclips_set/set0", "n_idle_01",
                              Vec3(-1.7f, 1.0f, 1.0f), 60.0f, 1.0f);
        } else {
            camNode->SetPosition(Vec3(0.0f, -10.0f, -10.0f));
            camNode->SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
            cam->fieldOfView = 10.0f;
            circling = true;
            complete = Instance("ham_stage/event_sets.fbx", "birth_studio") &&
                       Idling(model + "ham_gold_baby.fbx", "ham_gold_baby", "ham_gold_animclips_set/set_baby0",
                              "n_idle_01-b", Vec3(0.0f, -9.9f, -15.0f), 0.0f, 0.3f);
        }
        FullScreenUi();
        e->Step();
    }
    ~FamilyWorld() { engine::Screen::Reset(); }

    // The birth camera's turn: one degree a frame about the world up axis through the centre.
    void Animate() {
        if (!circling) return;
        const Vec3 centre(0.0f, -9.9f, -14.67f);
        const engine::Quat q = glm::angleAxis(glm::radians(-1.0f), Vec3(0.0f, 1.0f, 0.0f));
        camNode->SetPosition(centre + q * (camNode->position() - centre));
        camNode->SetRotation(glm::normalize(q * camNode->rotation()));
    }
};

void BM_FamilySceneDrawnFrame(benchmark::State& state) {
    FamilyWorld w(static_cast<int>(state.range(0)));
    if (!w.complete) {
        state.SkipWithError("the generated content is missing: build the target content first");
        return;
    }
    engine::ScreenRenderer& r = engine::ScreenRenderer::Get();
    if (const char* dir = std::getenv("HAMSTER_BENCH_PICTURES")) {
        std::string error;
        const std::string name = state.range(0) == 0 ? "cafe_watch" : "birth_studio";
        if (!r.SaveScreenshot(std::string(dir) + "/render_" + name + ".png", error)) state.SkipWithError(error.c_str());
    }
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        w.Animate();
        w.e->Step();
        benchmark::DoNotOptimize(r.ReadScreen());
    }
    state.counters["all_threads_ms"] =
        benchmark::Counter(ProcessCpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FamilySceneDrawnFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

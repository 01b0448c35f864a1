// Speed of posing a skinned model: a rig of 60 bones, each with translation, rotation and scale
// tracks of 31 keys, plus 14 blend-shape tracks, sampled by the animation player one frame at a
// time: one clip, and a cross-fade between two. Reports the heap allocations per frame, which
// should be none once the tracks are bound.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Renderer.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Kept out of line: inlined into a call site, free() after operator new reads as a mismatch.
__attribute__((noinline)) void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::Vec3;

constexpr int kBones = 60;
constexpr int kKeys = 31;
constexpr int kBlendShapes = 14;
constexpr float kLength = 2.0f;

// Bones in chains of six under the root, named "bone_<i>"; the body mesh beside them.
struct Rig {
    engine::Node* root = nullptr;
    engine::Animation* anim = nullptr;
    std::vector<std::string> paths;
};

Rig MakeRig() {
    Rig rig;
    rig.root = engine::Node::Create("Hamster");
    engine::Node* parent = rig.root;
    std::string path;
    for (int i = 0; i < kBones; ++i) {
        if (i % 6 == 0) {
            parent = rig.root;
            path.clear();
        }
        const std::string name = "bone_" + std::to_string(i);
        parent = engine::Node::Create(name, parent);
        path = path.empty() ? name : path + "/" + name;
        rig.paths.push_back(path);
    }
    engine::Node::Create("body", rig.root)->AddComponent<engine::SkinnedMeshRenderer>();
    rig.anim = rig.root->AddComponent<engine::Animation>();
    return rig;
}

std::shared_ptr<engine::AnimationClip> MakeClip(const Rig& rig, const std::string& name, float phase) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = kLength;
    clip->wrapMode = engine::AnimationWrapMode::Loop;
    for (size_t b = 0; b < rig.paths.size(); ++b) {
        engine::NodeTrack track;
        track.path = rig.paths[b];
        for (int k = 0; k < kKeys; ++k) {
            const float t = kLength * static_cast<float>(k) / (kKeys - 1);
            const float a = std::sin(t * 3.0f + phase + static_cast<float>(b));
            track.translation.push_back({t, Vec3(a, 0.1f * a, 0.0f)});
            track.rotation.push_back({t, glm::angleAxis(a, glm::normalize(Vec3(0.3f, 1.0f, 0.2f)))});
            track.scale.push_back({t, Vec3(1.0f + 0.05f * a)});
        }
        clip->nodeTracks.push_back(std::move(track));
    }
    for (int s = 0; s < kBlendShapes; ++s) {
        engine::BlendShapeTrack track;
        track.path = "body";
        track.shapeIndex = s;
        for (int k = 0; k < kKeys; ++k) {
            const float t = kLength * static_cast<float>(k) / (kKeys - 1);
            track.weights.push_back({t, 50.0f + 50.0f * std::sin(t + phase + static_cast<float>(s))});
        }
        clip->blendShapeTracks.push_back(std::move(track));
    }
    return clip;
}

// A world of one rig, stepped once so frame times are set; the player is driven directly.
struct World {
    World() {
        dataDir = std::filesystem::temp_directory_path() / ("bench-animation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        engine::EngineOptions o;
        o.dataDir = dataDir.string();
        o.seeded = true;
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->Step();
        rig = MakeRig();
        rig.anim->AddClip(MakeClip(rig, "walk", 0.0f));
        rig.anim->AddClip(MakeClip(rig, "run", 1.0f));
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    Rig rig;
};

void RunFrames(benchmark::State& state, engine::Animation& anim) {
    anim.Update();  // binds the tracks
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        anim.Update();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1));
}

void BM_AnimationOneClip(benchmark::State& state) {
    World w;
    w.rig.anim->Play("walk");
    RunFrames(state, *w.rig.anim);
}

void BM_AnimationCrossFade(benchmark::State& state) {
    World w;
    w.rig.anim->Play("walk");
    w.rig.anim->Update();
    // A fade far longer than the run, so both clips are sampled every frame.
    w.rig.anim->CrossFade("run", 1.0e9);
    RunFrames(state, *w.rig.anim);
}

}  // namespace

BENCHMARK(BM_AnimationOneClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationCrossFade)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

#pragma once
// The stage work the life-event scene players share: taking the cage view apart for a scene
// (hamster renderers, scripted motion, touch, main camera rig, the black 3D overlay, droppings)
// and putting it back, placing models and the event cameras, and looking clips up. The players'
// building-block states (family/ScenePlayer.h) are made of these.
#include <functional>
#include <optional>
#include <string>

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Node.h"

class SceneBlocks {
public:
    static constexpr const char* kAnimationNotFound = "Animation not found !\n";

    // The main hamster's renderers on or off; with the family also the child's and the baby's.
    static void SetCageRenders(bool on, bool withFamily);
    // Pauses the running motion script, or resumes the paused one; the answer comes when the
    // script took the request (false at once when there is no script runner).
    static void PauseOrResumeScript(std::function<void(bool)> answer);
    // Touch on the stage, the main camera rig and the black 3D overlay's renderers together.
    static void SetMainCamera(bool on);
    static void SetCameraActive(engine::Camera* cam, bool on);
    // The droppings marks shown or hidden.
    static void ShowToilets(bool on);
    // A scene model at a world place and Euler rotation in degrees, active.
    static void Place(engine::Node* n, const engine::Vec3& pos, const engine::Vec3& euler);
    static void SetupCamera(engine::Camera* cam, const engine::Vec3& pos, const engine::Vec3& euler, float fov);
    // The screen cover (or the named overlay) at that alpha; without one (a stage under test
    // without it) at once.
    static bool FadeReached(float alpha, const std::optional<std::string>& iname = std::nullopt);

    // The animation player among the model's nodes; null for no model.
    static engine::Animation* AnimOf(engine::Node* model);
    // The clip state of that name; null, with the error line the player sees, when it is missing.
    static engine::AnimationState* ClipOrLog(engine::Animation* anim, const std::string& clip);
    static void LogMissingClip(const std::string& clip);
    // The scene set of that name (a cafe table, the birth studio) from the packaged event sets,
    // made inactive under the parent; null, with an error line, when the package lacks it.
    static engine::Node* BuildSet(engine::Node* parent, const std::string& name);
    static constexpr const char* SETS_PACKAGE = "ham_stage/event_sets.fbx";

    // Plays the clip on the player when it has it; a missing clip is left alone.
    static void PlayIfAny(engine::Animation* anim, const std::string& clip);
};

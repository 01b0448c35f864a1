#pragma once
// The touch-scene and effect pieces of the stage scene: an effect camera over the main camera
// and one over the event camera (each draws the layer "Effect" and keeps its parent's view), the
// orthographic finger camera with the finger image and the two touch icons, and the effect,
// icon and pointer components set up with the packaged effect templates, bone table and images.
#include <memory>
#include <string>

namespace engine {
class AssetPackage;
class Camera;
class Node;
}

class StageTouchSetup {
public:
    static constexpr const char* EFFECTS_PACKAGE = "ham_stage/emotion_effects.fbx";
    static constexpr const char* ICONS_PACKAGE = "ham_stage/touch_icons.png";
    static constexpr const char* BONE_TABLE = "effect_bone";
    // The finger rig stands far off the cage, so only the finger camera sees it.
    static constexpr float RIG_OFFSET = 10000.0f;
    // The finger image's edge and its lift above the touch point, in reference units.
    static constexpr float FINGER_SIZE = 128.0f;
    static constexpr float POINTER_HEIGHT = 48.0f;
    static constexpr float ICON_SIZE = 160.0f;
    static constexpr float ICON_HEIGHT = 300.0f;

    // Builds everything under the stage node, over the stage's main and event cameras.
    static void Build(engine::Node* stage, engine::Camera* mainCam, engine::Camera* eventCam);
    // An effect camera under the parent camera's node, drawing "Effect" over the parent's picture.
    static engine::Camera* AddEffectCamera(engine::Camera* parent);

private:
    static std::shared_ptr<engine::AssetPackage> OpenPacked(const std::string& path);
    static void BuildEffects(engine::Node* stage);
    static void BuildFinger(engine::Node* stage);
};

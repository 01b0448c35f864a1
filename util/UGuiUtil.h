#pragma once
// Helpers for the rectangle nodes of the screen-space UI: placement, size, anchors and pivot,
// named texts and sprites, cloning a panel out of its template onto the "UI" layer, and wiring a
// button so that pressing it posts a UI event to the machine that owns it. Most operations take
// either a node (whose rectangle is used, made when missing) or the rectangle itself.
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/SoundManager.h"
#include "util/EnumInfo.h"

namespace engine {
class Button;
}

#define UIANCHORPOS_VALUES(X) \
    X(NONE, 0) X(TL, 1) X(TC, 2) X(TR, 3) X(ML, 4) X(MC, 5) X(MR, 6) X(BL, 7) X(BC, 8) X(BR, 9)
ENUM_CLASS(UIANCHORPOS, UIANCHORPOS_VALUES);
ENUM_INFO(UIANCHORPOS, UIANCHORPOS_VALUES)

class UGuiUtil {
public:
    // The normalized point of a preset; NONE and values outside 1..9 give (0, 0).
    static engine::Vec2 AnchorPoint(UIANCHORPOS pos);

    // Anchored position (x, y), then the local z replaced by z.
    static void SetPos(engine::Node* n, float x, float y, float z);
    static void SetPos(engine::RectTransform* rt, float x, float y, float z);
    // The anchored position with the local z.
    static engine::Vec3 GetPos(engine::Node* n);
    static engine::Vec3 GetPos(engine::RectTransform* rt);
    // The horizontal, then the vertical size, each with the current anchors.
    static void SetSize(engine::Node* n, float width, float height);
    static void SetSize(engine::RectTransform* rt, float width, float height);
    // Both anchors (the maximum first) to the preset. The name must be a preset's exactly;
    // otherwise throws "Unexpected! {B7D7873B-42D5-4EBC-9075-32343B6C8DD2}" and changes nothing.
    static void SetAnchor(engine::Node* n, const std::string& name);
    static void SetAnchor(engine::RectTransform* rt, const std::string& name);
    static void SetAnchor(engine::Node* n, UIANCHORPOS pos);
    static void SetAnchor(engine::RectTransform* rt, UIANCHORPOS pos);
    // The pivot to the preset; a name that is no preset throws
    // "Unexpected! {34BB670C-6ED6-4D08-B63C-E9FC07E0FD77}" and changes nothing.
    static void SetPivot(engine::Node* n, const std::string& name);
    static void SetPivot(engine::RectTransform* rt, const std::string& name);
    static void SetPivot(engine::Node* n, UIANCHORPOS pos);
    static void SetPivot(engine::RectTransform* rt, UIANCHORPOS pos);

    // Sets every text widget of the subtree (the node's own included) named `widget`, every one
    // when none is given.
    static void SetText(engine::Node* n, const std::string& text,
                        const std::optional<std::string>& widget = std::nullopt);
    static void SetText(engine::RectTransform* rt, const std::string& text,
                        const std::optional<std::string>& widget = std::nullopt);
    // The sprite of the first image widget in pre-order (the node's own included) named
    // `widget`, of the first one when none is given; a null sprite clears it. Nothing when no
    // image matches.
    static void SetSprite(engine::RectTransform* rt, const engine::SpriteRef& sprite,
                          const std::optional<std::string>& widget = std::nullopt);
    // The sprite of the node's own image, when both the image and the sprite exist.
    static void SetSprite(engine::Node* n, const engine::SpriteRef& sprite);

    // Copies the first node of that name under the root, with its subtree, under the parent
    // (keeping its world placement) on the "UI" layer; null when the name is not found.
    static engine::Node* FindAndClone(engine::Node* root, const std::string& name, engine::Node* parent);

    // Wires the button to post its node name to the machine when the finger goes down (the
    // relay and the event trigger are added where missing; each call adds one more entry).
    static void SetEvent(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se);
    // Posts on a completed click instead.
    static void SetEventDefault(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se);
    // Posts name + "@down" when the finger goes down and name + "@up" when it lifts.
    static void SetEventDownAndUp(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se);

private:
    static engine::RectTransform& Rect(engine::Node* n);
    // The preset of a name, or the failure with the text given.
    static UIANCHORPOS ParseAnchor(const std::string& name, const char* failure);
};

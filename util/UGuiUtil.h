#pragma once
// Helpers for the rectangle nodes of the screen-space UI: placement, anchors and pivot, named
// texts, and cloning a panel out of its template onto the "UI" layer.
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

enum class UIANCHORPOS : int { NONE = 0, TL = 1, TC = 2, TR = 3, ML = 4, MC = 5, MR = 6, BL = 7, BC = 8, BR = 9 };

class UGuiUtil {
public:
    // The normalized point of a preset; NONE and values outside 1..9 give (0, 0).
    static engine::Vec2 AnchorPoint(UIANCHORPOS pos);

    static void SetPos(engine::Node* n, float x, float y, float z);
    static engine::Vec3 GetPos(engine::Node* n);
    static void SetSize(engine::Node* n, float width, float height);
    // Throws "Unexpected! {B7D7873B-42D5-4EBC-9075-32343B6C8DD2}" for a name that is no preset.
    static void SetAnchor(engine::Node* n, const std::string& name);
    static void SetAnchor(engine::Node* n, UIANCHORPOS pos);
    // Throws "Unexpected! {34BB670C-6ED6-4D08-B63C-E9FC07E0FD77}" for a name that is no preset.
    static void SetPivot(engine::Node* n, const std::string& name);
    // Sets every text widget of the subtree named `widget` (every one when none is given).
    static void SetText(engine::Node* n, const std::string& text, const std::optional<std::string>& widget = std::nullopt);
    // Copies the first node of that name under the root, with its subtree, under the parent
    // (keeping its world placement) on the "UI" layer; null when the name is not found.
    static engine::Node* FindAndClone(engine::Node* root, const std::string& name, engine::Node* parent);

private:
    static engine::RectTransform& Rect(engine::Node* n);
};

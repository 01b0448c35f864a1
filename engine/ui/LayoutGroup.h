#pragma once
// Automatic layout: a vertical layout group stacks its children top-down inside its padding;
// a layout element gives a child sizes other than its rectangle's; a content size fitter sizes
// its own rectangle to what its layout group needs (a scroll list's content). The canvas runs
// the layout in its pass (Canvas::UpdateLayout), inner groups before outer ones.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class Node;

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutElement : public Cloneable<LayoutElement> {
public:
    bool ignoreLayout = false;
    // Negative means "not set": the rectangle's own size serves.
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup> {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // The minimum and preferred size the group needs for its children (x width, y height).
    Vec2 minSize() const;
    Vec2 preferredSize() const;
    // Places (and, where it controls them, sizes) the children.
    void SetLayout();

private:
    // The children stacked top to bottom, at their preferred or their minimum sizes.
    Vec2 StackedSize(bool preferred) const;
};

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

class LayoutRebuilder {
public:
    // Runs the fitters and groups of the subtree, children before parents.
    static void Rebuild(Node* root);
};

} // namespace engine

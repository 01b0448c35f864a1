/*
 * Works out a graphic's canvas and effective alpha from the node tree on each call, without
 * keeping either result.
 */
#include "engine/ui/Graphic.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Canvas* Graphic::canvas() const {
    for (const Node* n = node(); n; n = n->parent())
        if (Canvas* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}

float Graphic::alphaInHierarchy() const { return color.w * CanvasGroup::AlphaOf(node()); }

} // namespace engine

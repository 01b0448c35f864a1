#pragma once
// Small component helpers.
#include "engine/Node.h"

class ComponentUtil {
public:
    // The node's component of kind T, adding one when it has none (a destroyed one counts as none).
    template <class T>
    static T* AddComponentIfNotExist(engine::Node* n) {
        if (T* c = n->GetComponent<T>()) return c;
        return n->AddComponent<T>();
    }
};

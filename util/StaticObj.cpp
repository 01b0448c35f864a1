#include "util/StaticObj.h"

#include "model/G.h"

void StaticObj::Start() {
    V = this;
    G::static_obj = engine::Ref<engine::Node>(node());
    node()->MarkPersistent();
    // The routine host is the first scene component of the node.
    for (const auto& c : node()->components())
        if (c->IsAlive()) {
            G::mono = engine::Ref<engine::Component>(c.get());
            break;
        }
}

StaticObj::~StaticObj() {
    if (V == this) V = nullptr;
}

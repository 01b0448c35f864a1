// The opening episode: seven masks over the episode's lines slide off to the right in three
// staggered groups (line 1; lines 2 and 3; lines 4 to 7), revealing the text.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "model/G.h"
#include "tutorial/UITutoControl.h"
#include "util/HierarchyUtility.h"

namespace {

using Group = std::vector<engine::Ref<engine::Node>>;

// A later mask of a group starts once the one before it has passed this world x.
constexpr float kFollowX = 400.0f;

void MoveRight(engine::Node* mask, float dx) {
    engine::Vec3 p = mask->position();
    p.x += dx;
    mask->SetPosition(p);
    // The rectangle follows, or the next layout pass would put the mask back.
    if (engine::RectTransform* r = engine::RectOf(mask)) r->SetLocalPivotPosition(engine::Vec2(mask->localPosition()));
}

// One step of the group: the first mask moves, each later one while the one before it is past
// kFollowX; the walk stops at the first that may not move.
void StepGroup(const Group& group, float dx) {
    for (size_t i = 0; i < group.size(); ++i) {
        engine::Node* mask = group[i].get();
        if (!mask) return;
        if (i > 0) {
            engine::Node* before = group[i - 1].get();
            if (!before || before->position().x <= kFollowX) return;
        }
        MoveRight(mask, dx);
    }
}

engine::Routine Wipe(Group group, float startX, float distance, float step) {
    for (;;) {
        engine::Node* last = group.empty() ? nullptr : group.back().get();
        if (!last || std::fabs(last->position().x - startX) >= distance) break;
        StepGroup(group, step);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{0.5};
}

engine::Routine EpisodeAnim(engine::Ref<UITutoControl> self, std::vector<Group> groups, float startX) {
    co_await engine::WaitSeconds{1.5};
    for (Group& group : groups) {
        UITutoControl* screen = self.get();
        if (!screen) co_return;
        co_await Wipe(std::move(group), startX, screen->MOVEDISTANCE, screen->TIMEDISTANCE);
    }
    co_await engine::WaitSeconds{2.0};
    if (UITutoControl* screen = self.get()) screen->isanimend = true;
}

} // namespace

void UITutoControl::setEpisodeAnim() {
    isanimend = false;
    std::vector<engine::Ref<engine::Node>> masks;
    for (int line = 1; line <= TextLine; ++line)
        masks.emplace_back(Find("Image_TextFade" + std::to_string(line)));
    engine::Node* lastLine = masks.empty() ? nullptr : masks.back().get();
    const float startX = lastLine ? lastLine->position().x : 0.0f;
    std::vector<Group> groups(3);
    for (size_t i = 0; i < masks.size(); ++i) groups[i == 0 ? 0 : i < 3 ? 1 : 2].push_back(masks[i]);
    // On the persistent host, so the wipe goes on while the panel is hidden.
    if (engine::Component* host = G::mono.get()) host->StartRoutine(EpisodeAnim(engine::Ref<UITutoControl>(this), groups, startX));
}

/*
 * Turns a number into digit sprites on a row of image slots. Create has to run first because it
 * collects the slots, rightmost first; SetNumber then takes digits off the right end, so both
 * orders match. Centred numbers are laid out again after drawing.
 */
#include "framework/UINumber.h"

#include <algorithm>
#include <cstdio>

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "framework/UISpriteManager.h"

namespace {

// The slot's x in its parent: the rectangle's pivot when it has one (the node's own position
// may not have been laid out yet).
float LocalX(const engine::Node* n) {
    if (const engine::RectTransform* r = engine::RectOf(n)) return r->localPivotPosition().x;
    return n->localPosition().x;
}

// Moves a slot to a world position, keeping its rectangle in step so the layout pass does not
// put it back.
void PlaceAt(engine::Node* n, const engine::Vec3& world) {
    n->SetPosition(world);
    if (engine::RectTransform* r = engine::RectOf(n)) {
        // Read back after the world move, so the parent's transform is already accounted for.
        const engine::Vec3 local = n->localPosition();
        r->SetLocalPivotPosition(engine::Vec2(local.x, local.y));
    }
}

} // namespace

void UINumber::Create(TYPE type, ALIGNMENT alignment, bool isZeroPadding) {
    m_type = type;
    m_alignment = alignment;
    m_isZeroPadding = isZeroPadding;
    if (!m_init) {
        CollectTargets();
        m_init = true;
    }
}

void UINumber::CollectTargets() {
    m_targets.clear();
    std::vector<engine::Image*> images = node()->GetComponentsInChildren<engine::Image>(false);
    // Descending x puts the units slot at index 0; slots with equal x keep the order they were
    // found in.
    std::stable_sort(images.begin(), images.end(),
                     [](const engine::Image* a, const engine::Image* b) { return LocalX(a->node()) > LocalX(b->node()); });
    for (engine::Image* i : images) m_targets.emplace_back(i);
}

engine::SpriteRef UINumber::GetSprite(int num) const {
    if (!UISpriteManager::V) return nullptr;
    const size_t type = static_cast<size_t>(m_type);
    const std::string& prefix = type < m_nameList.size() ? m_nameList[type] : m_nameList[0];
    char digits[16];
    // Digit 7 with the prefix "number_l_" gives "number_l_07".
    std::snprintf(digits, sizeof digits, "%02d", num);
    return UISpriteManager::V->GetSprite(prefix + digits);
}

namespace {

// Deactivating the number's own node would hide every slot below it as well.
void Show(engine::Image* slot, bool visible) {
    // The image on the number's own node is switched off rather than its node.
    if (slot->node()->GetComponent<UINumber>()) slot->SetEnabled(visible);
    else slot->node()->SetActive(visible);
}

int DecimalLength(long long n) {
    // Starting at 1 makes 0 count as one digit; 305 shrinks to 30 and 3, giving 3.
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

} // namespace

void UINumber::SetNumber(long long number) {
    if (number < 0) number = 0;
    const int n = static_cast<int>(m_targets.size());
    const int d = DecimalLength(number);
    // Low indexes are on the right, so left alignment skips them: 42 in five slots starts at 3,
    // with the 2 at index 3 and the 4 at index 4. A number longer than the row loses its high
    // digits: 1234 in three slots shows 234.
    const int start = (m_alignment == ALIGNMENT::LEFT && d < n) ? n - d : 0;
    for (int i = 0; i < start; ++i)
        if (engine::Image* slot = m_targets[i].get()) Show(slot, false);

    int drawn = 0;
    for (int i = start; i < n; ++i) {
        engine::Image* slot = m_targets[i].get();
        // The start slot always draws, so 0 shows a single 0 whatever the alignment.
        if (i == start || number > 0) {
            if (slot) {
                slot->sprite = GetSprite(static_cast<int>(number % 10));
                Show(slot, true);
            }
            // Divided even when the slot's image is gone, so the remaining digits keep their
            // places.
            number /= 10;
            ++drawn;
        } else if (slot) {
            if (m_isZeroPadding) slot->sprite = GetSprite(0);
            Show(slot, m_isZeroPadding);
        }
    }
    if (m_alignment == ALIGNMENT::CENTER) Center(drawn);
}

void UINumber::Center(int drawn) {
    const engine::Vec3 p = node()->position();
    // Every slot returns to the node's position first, so offsets from an earlier call do not add
    // up.
    for (auto& t : m_targets)
        if (engine::Image* slot = t.get()) PlaceAt(slot->node(), p);
    const int count = std::min(drawn, static_cast<int>(m_targets.size()));
    for (int k = 0; k < count; ++k) {
        engine::Image* slot = m_targets[k].get();
        if (!slot) continue;
        // Each new digit goes half a width further left and pushes the earlier ones half a width
        // right. With three digits 40 wide, the offsets go from 0 to 20, -20 and then 40, 0, -40,
        // which is centred.
        const float half = engine::RectSizeOf(slot->node()).x / 2.0f;
        const engine::Vec3 own = slot->node()->position();
        PlaceAt(slot->node(), engine::Vec3(p.x - half * static_cast<float>(k), own.y, own.z));
        for (int j = 0; j < k; ++j) {
            engine::Image* earlier = m_targets[j].get();
            if (!earlier) continue;
            const engine::Vec3 at = earlier->node()->position();
            PlaceAt(earlier->node(), engine::Vec3(at.x + half, at.y, at.z));
        }
    }
}

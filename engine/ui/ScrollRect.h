#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport. The normalized
// position is 0 to 1 per axis: (0, 0) shows the content's lower-left end, (1, 1) its upper
// right. Scroll bars follow the position and move it when dragged. Clamped keeps the content
// covering the viewport; Elastic lets it go past while dragging and brings it back on release.
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Cloneable<ScrollRect>, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Signal<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
    // Moves the content so it covers the viewport again.
    void ClampContent();

    bool HandlesPointer(PointerEventType t) const override;
    void OnBeginDrag(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;
    void OnEndDrag(PointerEventData& d) override;
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    const RectTransform* View() const;
    // The content's and the viewport's rectangles in the viewport's space.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    void SetAxis(int axis, float v);
    // How far the content must move per axis to cover the viewport after moving by `delta`.
    Vec2 ClampOffset(const Vec2& delta) const;
    void Changed();
    void UpdateScrollbars();

    Transient<Vec2> m_pointerStart;
    Transient<Vec2> m_contentStart;
    Transient<bool> m_dragging;
    Transient<bool> m_syncing;  // scroll bars being set from the position: their notice is ours
    Transient<int> m_hListener;
    Transient<int> m_vListener;
};

} // namespace engine

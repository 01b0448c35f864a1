#pragma once
// The play records of the event motions: built by joining the event lists, and looked up by
// name, by first motion in turn (the turn survives restarts) or at random. A list passed as
// none finds nothing.
#include <optional>
#include <string>
#include <vector>

#include "data/HamsterGrowth.h"
#include "data/PItem.h"

struct MotionDataItem;

namespace engine {
class Camera;
class Node;
}  // namespace engine

class PItemUtil {
public:
    // Prefix of the preference-store key (outside the save text) of a first motion's next turn.
    static inline const std::string m_FindWithNextKeyPrefix = "FindWithNextPrefix_";
    // The turn of a motion that has none stored.
    static constexpr int FIND_WITH_NEXT_DEFAULT = 2;

    // One record per camera row of the growth's list, in list order. Without bForce a row that
    // has no spec row is dropped (with an ordinary log line); with it, it is kept with index 0.
    // Throws when an event list cannot be read, and std::invalid_argument for a growth without a
    // camera list.
    static std::vector<PItem> create_playinfo(HamsterGrowth growth, bool bForce);

    // The first record with the name.
    static std::optional<PItem> FindByName(const std::string& name, const std::vector<PItem>& list);
    static std::optional<PItem> FindByName(const std::string& name, const std::optional<std::vector<PItem>>& list);
    // The first record with the first motion.
    static std::optional<PItem> Find(const std::string& firstmotion, const std::vector<PItem>& list);
    static std::optional<PItem> Find(const std::string& firstmotion, const std::optional<std::vector<PItem>>& list);
    // Every record with the first motion, in list order.
    static std::vector<PItem> Collect(const std::string& firstmotion, const std::vector<PItem>& list);
    static std::optional<std::vector<PItem>> Collect(const std::string& firstmotion,
                                                     const std::optional<std::vector<PItem>>& list);
    // The next record with the first motion in turn. With two or more, the stored turn t of the
    // motion (FIND_WITH_NEXT_DEFAULT when none) picks record t mod n, and (t + 1) mod n is stored;
    // a single record is returned without touching the turn.
    static std::optional<PItem> FindWithNext(const std::string& firstmotion, const std::vector<PItem>& list);
    static std::optional<PItem> FindWithNext(const std::string& firstmotion,
                                             const std::optional<std::vector<PItem>>& list);
    // A uniformly drawn record with the first motion.
    static std::optional<PItem> FindWithRandom(const std::string& firstmotion, const std::vector<PItem>& list);
    static std::optional<PItem> FindWithRandom(const std::string& firstmotion,
                                               const std::optional<std::vector<PItem>>& list);

    // Places the model at pos / rot and the camera at cpos / crot with field of view cfov, in
    // world space. Nothing without a record; an absent model or camera is left out.
    static void SetParam(engine::Node* model, engine::Camera* camera, const std::optional<PItem>& item);

private:
    static bool IsSlotEmpty(const std::string& text) { return text.empty() || text == "#"; }
    static PItem FromCameraRow(const MotionDataItem& row);
};

#pragma once
// One staged event motion: a camera row of the event lists joined with its spec row and its
// props.
#include <array>
#include <optional>
#include <string>

#include "behaviour/AttachObjItem.h"
#include "engine/Math.h"

struct PItem {
    // The camera row's name.
    std::string name;
    // World position and Euler angles (degrees) of the hamster model.
    engine::Vec3 pos{0.0f};
    engine::Vec3 rot{0.0f};
    // World position, Euler angles (degrees) and field of view (degrees) of the event camera.
    engine::Vec3 cpos{0.0f};
    engine::Vec3 crot{0.0f};
    float cfov = 0.0f;
    // Recorded in the album.
    bool album = false;
    // The motion's number from the spec list; 0 without a spec row.
    int index = 0;
    // "有" shows the dish with the motion.
    std::string dish;
    // The motion that starts the event (the key of the turn-based and random look-ups) and the
    // one that follows.
    std::string firstmotion;
    std::string nextmotion;
    // Playing time in seconds.
    float playtime = 0.0f;
    // Per prop slot: the bone and the object attached to it; none for an empty slot.
    std::array<std::optional<std::string>, AttachObjItem::BONE_NUM> attach_bone;
    std::array<std::optional<std::string>, AttachObjItem::BONE_NUM> attach_object;
};

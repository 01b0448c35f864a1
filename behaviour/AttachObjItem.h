#pragma once
// One row of the attach list: the props that the play items of one first motion put on bones of
// the event hamster. "#" or an empty text marks an empty slot.
#include <string>
#include <vector>

#include "util/JsonHelper.h"

struct AttachObjItem {
    // The number of prop slots; also the length of a play item's attach arrays.
    static constexpr int BONE_NUM = 4;

    // The first motion whose play items get these props.
    std::string play_motion_name;
    // Slot by slot: the node name of the bone and the name of the prop model put on it.
    std::string bone1;
    std::string object_name1;
    std::string bone2;
    std::string object_name2;
    std::string bone3;
    std::string object_name3;
    std::string bone4;
    std::string object_name4;
    // Not in the file: the reader fills them with the four bones and the four objects, so that
    // index i of both is slot i + 1.
    std::vector<std::string> bone_list;
    std::vector<std::string> object_list;
};

inline void JsonFields(JsonHelper::Fields& f, AttachObjItem& t) {
    f("play_motion_name", t.play_motion_name);
    f("bone1", t.bone1);
    f("object_name1", t.object_name1);
    f("bone2", t.bone2);
    f("object_name2", t.object_name2);
    f("bone3", t.bone3);
    f("object_name3", t.object_name3);
    f("bone4", t.bone4);
    f("object_name4", t.object_name4);
}

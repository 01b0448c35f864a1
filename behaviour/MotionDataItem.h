#pragma once
// One row of an event camera list: where the event hamster and the event camera stand while a
// motion plays.
#include <string>

#include "util/JsonHelper.h"

struct MotionDataItem {
    // The play item's name; album and event requests name play items by it.
    std::string name;
    // Carried with the row; nothing reads it.
    int fade = 0;
    // World position and Euler angles (degrees) of the event hamster.
    float x = 0, y = 0, z = 0;
    float rx = 0, ry = 0, rz = 0;
    // World position, Euler angles (degrees) and field of view of the event camera.
    float cx = 0, cy = 0, cz = 0;
    float crx = 0, cry = 0, crz = 0;
    float cfv = 0;
    // "有" shows the cage's dish during the motion.
    std::string dish;
    // The motion played first; rows sharing it are variants of one motion.
    std::string firstmotion;
    // The motion after the first has run once; empty or "#" for none.
    std::string nextmotion;
    // Seconds the event lasts; 0 or less leaves it to the player.
    float playtime = 0;
};

inline void JsonFields(JsonHelper::Fields& f, MotionDataItem& t) {
    f("name", t.name);
    f("fade", t.fade);
    f("x", t.x);
    f("y", t.y);
    f("z", t.z);
    f("rx", t.rx);
    f("ry", t.ry);
    f("rz", t.rz);
    f("cx", t.cx);
    f("cy", t.cy);
    f("cz", t.cz);
    f("crx", t.crx);
    f("cry", t.cry);
    f("crz", t.crz);
    f("cfv", t.cfv);
    f("dish", t.dish);
    f("firstmotion", t.firstmotion);
    f("nextmotion", t.nextmotion);
    f("playtime", t.playtime);
}

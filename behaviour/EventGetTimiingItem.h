#pragma once
// One event of an album event list (parent, child or family).
#include <string>

#include "util/JsonHelper.h"

struct EventGetTimiingItem {
    // The short number by which the save text keeps a played parent event.
    int no = 0;
    // The event's name, which is also the motion name of its play item: "-c" marks a child
    // event, a leading "f" a family event.
    std::string motion;
    // May be played over the device-camera background.
    bool si = false;
    // Not available for the golden hamster / for the djungarian.
    bool invalid_ham = false;
    bool invalid_jun = false;
    // Adult ceremonies held from which the event becomes available.
    int matching = 0;
    // Relation group (a GAD::RGroup name) from which the event becomes available; empty for none.
    std::string group;
    // Titles in Japanese, English, simplified Chinese, traditional Chinese and Korean.
    std::string event_j;
    std::string event_e;
    std::string event_sc;
    std::string event_tc;
    std::string event_k;
};

inline void JsonFields(JsonHelper::Fields& f, EventGetTimiingItem& t) {
    f("no", t.no);
    f("motion", t.motion);
    f("si", t.si);
    f("invalid_ham", t.invalid_ham);
    f("invalid_jun", t.invalid_jun);
    f("matching", t.matching);
    f("group", t.group);
    f("event_j", t.event_j);
    f("event_e", t.event_e);
    f("event_sc", t.event_sc);
    f("event_tc", t.event_tc);
    f("event_k", t.event_k);
}

#pragma once
// Readers of the packaged event lists under "EventInfo/". Each file is INI text whose top-level
// key "data" holds, on one line, a JSON array with one object per record. Nothing is kept: every
// call reads its resource anew.
#include <string>
#include <vector>

#include "behaviour/AttachObjItem.h"
#include "behaviour/EventGetTimiingItem.h"
#include "behaviour/MotionDataItem.h"
#include "behaviour/MotionSpecItem.h"
#include "data/AnimalType.h"

class AnimalEventIniRead {
public:
    static constexpr const char* EVENT_LIST = "EventInfo/event_list_info.ini";
    static constexpr const char* EVENT_LIST_CHILD = "EventInfo/event_list_child_info.ini";
    static constexpr const char* EVENT_LIST_FAMILY = "EventInfo/event_list_family_info.ini";
    static constexpr const char* CAMERA_INFO = "EventInfo/event_camera_info.ini";
    static constexpr const char* CAMERA_INFO_CHILD = "EventInfo/event_camera_child_info.ini";
    static constexpr const char* SPEC_INFO = "EventInfo/event_spec_info.ini";
    static constexpr const char* ATTACH_INFO = "EventInfo/attach_obj_info.ini";

    // The records of one list, in file order. Throws std::runtime_error when the resource is
    // missing, has no "data" or its "data" is no JSON array of objects of the record's form.
    static std::vector<EventGetTimiingItem> ReadListInfo(const std::string& path);
    static std::vector<MotionDataItem> ReadCameraInfo(const std::string& path);
    static std::vector<MotionSpecItem> ReadSpecInfo(const std::string& path);
    // Also fills each record's bone_list and object_list with its four slots.
    static std::vector<AttachObjItem> ReadAttachInfo(const std::string& path);

    // The parent, child and family event lists.
    static void ReadListInfoAll(std::vector<EventGetTimiingItem>& parent, std::vector<EventGetTimiingItem>& child,
                                std::vector<EventGetTimiingItem>& family);
    // The numbers of entries of the three lists that are valid for the current hamster's animal
    // type.
    static void CountListInfoAll_woInvlaid(int& parent, int& child, int& family);

    // Whether the event exists for the animal type: not for a golden hamster when invalid_ham is
    // set, not for a djungarian when invalid_jun is set; for any other type every event does.
    static bool IsValidFor(const EventGetTimiingItem& item, AnimalType type);
    // The animal type of the current hamster; none while there is no record.
    static AnimalType CurrentAnimalType();
    static int CountValid(const std::vector<EventGetTimiingItem>& list, AnimalType type);

private:
    // The "data" text of the resource.
    static std::string ReadData(const std::string& path);
    template <class T>
    static std::vector<T> Read(const std::string& path);
};

/*
 * Each public reader only picks a record type and passes its path to Read, which takes the "data"
 * text from ReadData and turns the JSON array into records. ReadAttachInfo adds one more pass that
 * gathers the numbered fields into lists. The counting functions sit on top: they read the three
 * event lists again and filter them by the current animal type.
 */
#include "behaviour/AnimalEventIniRead.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/IniUtil.h"
#include "util/JsonHelper.h"

std::string AnimalEventIniRead::ReadData(const std::string& path) {
    const auto text = engine::Engine::Current().resources().LoadText(path);
    if (!text) throw std::runtime_error("Event list not found: " + path);
    const auto data = IniUtil::GetValueFromHashtable("data", IniUtil::CreateHashtable(*text));
    if (!data) throw std::runtime_error("Event list without \"data\": " + path);
    return *data;
}

template <class T>
std::vector<T> AnimalEventIniRead::Read(const std::string& path) {
    const std::string data = ReadData(path);
    try {
        return JsonHelper::ListFromJson<T>(data);
    } catch (const std::runtime_error& e) {
        // The parser knows only the text, so the path is put in front of its message to tell which
        // list is broken.
        throw std::runtime_error(path + ": " + e.what());
    }
}

std::vector<EventGetTimiingItem> AnimalEventIniRead::ReadListInfo(const std::string& path) {
    return Read<EventGetTimiingItem>(path);
}

std::vector<MotionDataItem> AnimalEventIniRead::ReadCameraInfo(const std::string& path) {
    return Read<MotionDataItem>(path);
}

std::vector<MotionSpecItem> AnimalEventIniRead::ReadSpecInfo(const std::string& path) {
    return Read<MotionSpecItem>(path);
}

std::vector<AttachObjItem> AnimalEventIniRead::ReadAttachInfo(const std::string& path) {
    std::vector<AttachObjItem> list = Read<AttachObjItem>(path);
    // Slot 3, for example, ends up as bone_list[2] and object_list[2], so a bone and its prop
    // share one index.
    for (AttachObjItem& item : list) {
        // Empty and "#" slots are kept, so that index i of both lists is always slot i + 1.
        item.bone_list.insert(item.bone_list.end(), {item.bone1, item.bone2, item.bone3, item.bone4});
        item.object_list.insert(item.object_list.end(),
                                {item.object_name1, item.object_name2, item.object_name3, item.object_name4});
    }
    return list;
}

// The lists are replaced one after another: if the child list throws, parent already holds its new
// records while child and family are untouched.
void AnimalEventIniRead::ReadListInfoAll(std::vector<EventGetTimiingItem>& parent,
                                         std::vector<EventGetTimiingItem>& child,
                                         std::vector<EventGetTimiingItem>& family) {
    parent = ReadListInfo(EVENT_LIST);
    child = ReadListInfo(EVENT_LIST_CHILD);
    family = ReadListInfo(EVENT_LIST_FAMILY);
}

bool AnimalEventIniRead::IsValidFor(const EventGetTimiingItem& item, AnimalType type) {
    if (type == AnimalType::HAMSTER && item.invalid_ham) return false;
    if (type == AnimalType::JUNGARIAN && item.invalid_jun) return false;
    return true;
}

AnimalType AnimalEventIniRead::CurrentAnimalType() { return G::pp()->animal_type(); }

int AnimalEventIniRead::CountValid(const std::vector<EventGetTimiingItem>& list, AnimalType type) {
    int n = 0;
    for (const EventGetTimiingItem& item : list)
        if (IsValidFor(item, type)) ++n;
    return n;
}

// The type is fetched once, so the three counts refer to the same hamster.
void AnimalEventIniRead::CountListInfoAll_woInvlaid(int& parent, int& child, int& family) {
    std::vector<EventGetTimiingItem> p, c, f;
    ReadListInfoAll(p, c, f);
    const AnimalType type = CurrentAnimalType();
    parent = CountValid(p, type);
    child = CountValid(c, type);
    family = CountValid(f, type);
}

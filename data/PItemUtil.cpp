/*
 * Joins three event lists into play records and picks records from the result. create_playinfo
 * matches a camera row to its spec by name but to its props by first motion. The look-ups then
 * work on the list the caller keeps and return copies, so a result outlives that list.
 * FindWithNext also reads and writes a turn in the preference store; the other look-ups leave no
 * trace. SetParam finally applies a chosen record to the scene.
 */
#include "data/PItemUtil.h"

#include <stdexcept>

#include "behaviour/AnimalEventIniRead.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "framework/Debug.h"
#include "util/RandomUtil.h"

namespace {

// The result points into specs, so it is valid only while that vector lives unchanged; null when
// no row has the name.
const MotionSpecItem* FirstSpec(const std::vector<MotionSpecItem>& specs, const std::string& name) {
    for (const MotionSpecItem& s : specs)
        if (s.name == name) return &s;
    return nullptr;
}

// Looks through all rows of the name, not just the first: with two rows whose album values are 0
// and 1 the answer is true, while FirstSpec still takes the index from the first.
bool InAlbum(const std::vector<MotionSpecItem>& specs, const std::string& name) {
    for (const MotionSpecItem& s : specs)
        if (s.name == name && s.album == 1) return true;
    return false;
}

// The key is the motion being played, so camera rows that share a first motion get the same props.
const AttachObjItem* FirstAttach(const std::vector<AttachObjItem>& attach, const std::string& motion) {
    for (const AttachObjItem& a : attach)
        if (a.play_motion_name == motion) return &a;
    return nullptr;
}

const char* CameraList(HamsterGrowth growth) {
    switch (growth) {
        case HamsterGrowth::parent:
            return AnimalEventIniRead::CAMERA_INFO;
        case HamsterGrowth::child:
            return AnimalEventIniRead::CAMERA_INFO_CHILD;
    }
    // Reached only by a value outside the two cases, such as a number cast to HamsterGrowth.
    throw std::invalid_argument("No camera list for the growth " + std::to_string(static_cast<int>(growth)));
}

}  // namespace

// Copies what the camera row itself knows. Album, index and the prop slots keep their defaults
// until create_playinfo fills them.
PItem PItemUtil::FromCameraRow(const MotionDataItem& row) {
    PItem p;
    p.name = row.name;
    p.pos = {row.x, row.y, row.z};
    p.rot = {row.rx, row.ry, row.rz};
    p.cpos = {row.cx, row.cy, row.cz};
    p.crot = {row.crx, row.cry, row.crz};
    p.cfov = row.cfv;
    p.dish = row.dish;
    p.firstmotion = row.firstmotion;
    p.nextmotion = row.nextmotion;
    p.playtime = row.playtime;
    return p;
}

std::vector<PItem> PItemUtil::create_playinfo(HamsterGrowth growth, bool bForce) {
    const std::vector<MotionDataItem> cameras = AnimalEventIniRead::ReadCameraInfo(CameraList(growth));
    const std::vector<MotionSpecItem> specs = AnimalEventIniRead::ReadSpecInfo(AnimalEventIniRead::SPEC_INFO);
    const std::vector<AttachObjItem> attach = AnimalEventIniRead::ReadAttachInfo(AnimalEventIniRead::ATTACH_INFO);

    std::vector<PItem> list;
    for (const MotionDataItem& row : cameras) {
        PItem p = FromCameraRow(row);
        p.album = InAlbum(specs, p.name);
        if (const MotionSpecItem* spec = FirstSpec(specs, p.name)) {
            p.index = spec->index;
        } else if (!bForce) {
            Debug::Log("Unexpected! {5D93349E-8E42-4B7D-B2EF-3025ED40502A} : caminfo name " + p.name);
            continue;
        }
        if (const AttachObjItem* a = FirstAttach(attach, p.firstmotion)) {
            for (int i = 0; i < AttachObjItem::BONE_NUM; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                // A row may list fewer bones or objects than there are slots; the shorter list
                // ends the loop, and the remaining slots stay none.
                if (k >= a->bone_list.size() || k >= a->object_list.size()) break;
                // A slot needs both a bone and an object. A skipped one leaves a gap rather than
                // moving later props forward, so slot numbers match the columns of the row.
                if (IsSlotEmpty(a->bone_list[k]) || IsSlotEmpty(a->object_list[k])) continue;
                p.attach_bone[k] = a->bone_list[k];
                p.attach_object[k] = a->object_list[k];
            }
        }
        list.push_back(std::move(p));
    }
    return list;
}

std::optional<PItem> PItemUtil::FindByName(const std::string& name, const std::vector<PItem>& list) {
    for (const PItem& p : list)
        if (p.name == name) return p;
    return std::nullopt;
}

std::optional<PItem> PItemUtil::FindByName(const std::string& name, const std::optional<std::vector<PItem>>& list) {
    // The overloads with an optional list only unwrap it, so a list that was never built acts like
    // one without a match.
    return list ? FindByName(name, *list) : std::nullopt;
}

std::optional<PItem> PItemUtil::Find(const std::string& firstmotion, const std::vector<PItem>& list) {
    for (const PItem& p : list)
        if (p.firstmotion == firstmotion) return p;
    return std::nullopt;
}

std::optional<PItem> PItemUtil::Find(const std::string& firstmotion, const std::optional<std::vector<PItem>>& list) {
    return list ? Find(firstmotion, *list) : std::nullopt;
}

std::vector<PItem> PItemUtil::Collect(const std::string& firstmotion, const std::vector<PItem>& list) {
    std::vector<PItem> out;
    for (const PItem& p : list)
        if (p.firstmotion == firstmotion) out.push_back(p);
    return out;
}

std::optional<std::vector<PItem>> PItemUtil::Collect(const std::string& firstmotion,
                                                     const std::optional<std::vector<PItem>>& list) {
    if (!list) return std::nullopt;
    return Collect(firstmotion, *list);
}

std::optional<PItem> PItemUtil::FindWithNext(const std::string& firstmotion, const std::vector<PItem>& list) {
    std::vector<PItem> found = Collect(firstmotion, list);
    if (found.empty()) return std::nullopt;
    if (found.size() == 1) return found.front();

    // With three records and nothing stored, the default 2 picks the third first and stores 0;
    // with two records, 2 mod 2 starts at the first. A stored -1 with three records gives (-1 + 3)
    // mod 3 = 2, since % keeps the negative sign.
    const int n = static_cast<int>(found.size());
    const std::string key = m_FindWithNextKeyPrefix + firstmotion;
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    // A stored turn may be anything (even negative): bring it into 0 .. n - 1.
    const int t = ((prefs.GetInt(key, FIND_WITH_NEXT_DEFAULT) % n) + n) % n;
    prefs.SetInt(key, (t + 1) % n);
    // The turn must outlive the run, and the store writes only on Save.
    prefs.Save();
    return found[static_cast<std::size_t>(t)];
}

std::optional<PItem> PItemUtil::FindWithNext(const std::string& firstmotion,
                                             const std::optional<std::vector<PItem>>& list) {
    return list ? FindWithNext(firstmotion, *list) : std::nullopt;
}

std::optional<PItem> PItemUtil::FindWithRandom(const std::string& firstmotion, const std::vector<PItem>& list) {
    const std::vector<PItem> found = Collect(firstmotion, list);
    // Must come before the draw, which needs at least one element.
    if (found.empty()) return std::nullopt;
    return RandomUtil::Get(found);
}

std::optional<PItem> PItemUtil::FindWithRandom(const std::string& firstmotion,
                                               const std::optional<std::vector<PItem>>& list) {
    return list ? FindWithRandom(firstmotion, *list) : std::nullopt;
}

void PItemUtil::SetParam(engine::Node* model, engine::Camera* camera, const std::optional<PItem>& item) {
    if (!item) return;
    if (model) {
        model->SetPosition(item->pos);
        model->SetRotation(engine::EulerToQuat(item->rot));
    }
    // The field of view is set together with the placement: a camera without a node keeps its old
    // one.
    if (camera && camera->node()) {
        camera->node()->SetPosition(item->cpos);
        camera->node()->SetRotation(engine::EulerToQuat(item->crot));
        camera->fieldOfView = item->cfov;
    }
}

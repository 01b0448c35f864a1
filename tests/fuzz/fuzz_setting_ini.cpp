// The typed getters over packaged settings files, with the file's text from outside: an absent
// section or key, or a value that does not read, gives the getter's fallback. A text that does
// not read at all (a key twice) fails with std::runtime_error like a missing file.
#include "data/SettingIni.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

template <class Getter>
void Ask(Getter getter) {
    try {
        getter();
    } catch (const std::runtime_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const std::string text = fuzz::Text(data, size);
    fuzz::WithResource(std::string("SettingIni/") + SettingIni::CAMERA, text, [] {
        Ask([] { SettingIni::camera_play_pos(); });
        Ask([] { SettingIni::camera_limit_rightpos(); });
        Ask([] { SettingIni::camera_tutorial_fov(); });
        Ask([] { SettingIni::getint(SettingIni::CAMERA, "play", "fov"); });
        Ask([] { SettingIni::getvec3(SettingIni::CAMERA, "play", "pos", engine::Vec3(1.0f)); });
        Ask([] { SettingIni::get(SettingIni::CAMERA, "a"); });
    });
    fuzz::WithResource(std::string("SettingIni/") + SettingIni::FRIENDSHIP, text, [] {
        Ask([] { SettingIni::friendship_collider_type(); });
        Ask([] { SettingIni::friendship_info_minlen(); });
        Ask([] { SettingIni::friendship_groupanim_size(GAD::RGroup::group_03); });
        Ask([] {
            std::string a, b, comment;
            EmotionID eid{};
            SettingIni::friendship_groupanim_get(GAD::RGroup::group_03, 0, a, b, eid, comment);
        });
    });
    fuzz::WithResource(std::string("SettingIni/") + SettingIni::STORE, text, [] {
        Ask([] { SettingIni::store_keys_by_sortingvalue("coin", true); });
        Ask([] { SettingIni::store_keys_by_sortingvalue("ticket", false); });
    });
    fuzz::WithResource(std::string("SettingIni/") + SettingIni::CAFE, text, [] {
        Ask([] { SettingIni::cafe_get_official_hamsters(); });
    });
    fuzz::WithResource(std::string("SettingIni/") + SettingIni::ASSETBUNDLE, text, [] {
        Ask([] { SettingIni::assetbundle_get_numof_animclips_set(); });
        Ask([] { SettingIni::assetbundle_get_numof_animclips_set_child(); });
    });
    return 0;
}

#pragma once
// The skin names of the downloadable skins, from the packaged list "Skin/remote_skin_list" (one
// skin file path per line), sorted into three kinds: normal skins of the golden hamster (a name
// that begins with two small initials of the golden colours and "_"), special skins ("sp_") and
// djungarian skins ("ham_jungarian-"). The lists are built on first use and kept for the run.
#include <optional>
#include <string>
#include <vector>

class SkinUtil {
public:
    // The resource path of the skin list.
    static constexpr const char* kRemoteSkinListPath = "Skin/remote_skin_list";

    // The trimmed, non-empty lines of the skin list, in file order. Throws std::runtime_error when
    // the list resource is missing.
    static const std::vector<std::string>& remote_skin_list();
    // The same list under the getter's own name, as the key store's skin repair asks for it.
    static const std::vector<std::string>& get_remote_skin_list() { return remote_skin_list(); }
    static const std::vector<std::string>& GetAllKouhai_normal_skins();
    static const std::vector<std::string>& GetAllKouhai_special_skins();
    static const std::vector<std::string>& GetAllKoham_jung_skins();
    // The skins a baby of the current hamster's animal type can have: a new list of the normal
    // skins followed by the special skins for a golden hamster, else a copy of the djungarian
    // skins; also kept in m_all_skins.
    static std::vector<std::string> GetAllKouhaiSkins();

    // The skin name of a list line: the file name without its folders and its last extension,
    // every ".png" removed.
    static std::string SkinNameOf(const std::string& line);

    static inline std::optional<std::vector<std::string>> m_remote_skin_list;
    static inline std::optional<std::vector<std::string>> m_normal_skins;
    static inline std::optional<std::vector<std::string>> m_special_skins;
    static inline std::optional<std::vector<std::string>> m_jung_normal_skins;
    static inline std::vector<std::string> m_all_skins;

    // Forgets the lists read, so that the next query reads the list resource again.
    static void Reset();

private:
    // Sorts every line into its kind, once.
    static void BuildKinds();
};

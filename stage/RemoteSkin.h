#pragma once
// The downloadable skins (coat textures), from the packaged list "Skin/remote_skin_list": each
// non-empty line is the path of one skin's package below the content server's package root, and
// the skin's name is the line's file name without ".png" (our package ending is empty). Looks
// skins up by their exact name, draws a random line, builds the skins a baby of two breeds may
// get, and passes requests for high-resolution textures to the late-texture queue.
//
//   if (auto path = RemoteSkin::GetSkinPath("ag_calico")) ...   // "skin/golden/ag_calico.png"
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

class RemoteSkin {
public:
    // Skin name to its list line, in list order; a name keeps its first line.
    using FileAndPathSet = std::vector<std::pair<std::string, std::string>>;

    // The skins for the father's and the mother's breed (NONE becomes a random one of the eight
    // golden breeds, each parent on its own): every skin whose name begins with the two breeds'
    // initials, father first, and for parents of the same breed every skin whose name begins
    // with that breed's special set ("gg" "sp_t0001" ... "bb" "sp_t0008").
    static FileAndPathSet GetFileAndPathSet(HAMSTERTYPE osu, HAMSTERTYPE mesu);
    // A random non-empty line of the list, in at most 1000 draws; none when none is found.
    static std::optional<std::string> GetSkinPathRandom();
    // The first line whose skin name equals file; none for an empty name or no such line. The
    // exact test keeps a name from a save or an exchange code from picking a longer name's skin.
    static std::optional<std::string> GetSkinPath(const std::string& file);
    static bool HasFileInSkinList(const std::string& file) { return GetSkinPath(file).has_value(); }
    // Queues (file, objs) in the late-texture queue when the list has a line for file.
    static void Request_HDTexture(const std::string& file, const std::vector<engine::Node*>& objs);

    // Debug-menu previews (routines to run on a host): download a skin and put it on every
    // hamster unit's first material; a failed download goes to the error log instead.
    static engine::Routine ChangeMainAnimalTexture(std::string file);
    static engine::Routine ChangeAllAnimalTextureRandom();
    static engine::Routine ChangeAllAnimalTextureRandom_j();
    // Waits while the loader is busy, then downloads filepath into m_tex, or sets m_err.
    static engine::Routine GetTexture(std::string filepath);
    // Every unit below the stage root, in pre-order, gets m_tex on its first renderer's material.
    static void change_all_unit_texture();
    // Puts the texture as "_MainTex" on the material of the node's own renderer (not a child's);
    // nothing for a null node or one without a renderer.
    static void SetHamsterTextureThis(engine::Node* node, const std::shared_ptr<engine::Texture>& tex);
    static inline std::shared_ptr<engine::Texture> m_tex;
    static inline std::optional<std::string> m_err;
    static inline std::string m_file;

    // The skin list's text split at every CR and every LF, empty entries kept.
    static std::vector<std::string> SplitLines(std::string_view text);
    // The skin name of a list line: its file name without ".png".
    static std::string NameOf(const std::string& line);

    // The list's lines, read on first use and kept for the run; a test may set its own.
    static const std::vector<std::string>& lines();
    static inline std::optional<std::vector<std::string>> m_lines;

    static constexpr int kMaxDraws = 1000;
};

#pragma once
// The downloadable coats of golden-hamster babies, from the packaged coat list
// "Skin/remote_skin_list" (one coat file path per line). Least form of the coat sets: the coats
// matching two parents' breeds and a random line of the list; downloading comes with the stage.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/HAMSTERTYPE.h"

class RemoteSkin {
public:
    // Coat name (the file name without extensions) to its list line, in list order.
    using FileAndPathSet = std::vector<std::pair<std::string, std::string>>;

    // The coats for the father's and the mother's breed (NONE becomes a random one of the eight
    // golden breeds): every coat whose name starts with the two breeds' initials in lower case,
    // father first, and for parents of the same breed its special set "sp_t000<breed + 1>". A
    // name listed twice is logged and kept once.
    static FileAndPathSet GetFileAndPathSet(HAMSTERTYPE osu, HAMSTERTYPE mesu);
    // A random non-empty line of the list, in at most 1000 draws; none when none is found.
    static std::optional<std::string> GetSkinPathRandom();

    // The list's lines as the file holds them, empty ones included; a test may set its own.
    static const std::vector<std::string>& lines();
    static inline std::optional<std::vector<std::string>> m_lines;

    static constexpr int kMaxDraws = 1000;
};

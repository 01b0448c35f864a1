#pragma once
// The store of one loaded motion script: its commands, label table and variables.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "behaviour/playcmd/CMDITEM.h"
#include "behaviour/playcmd/VEC.h"

namespace playcmd {

struct WorkSet {
    std::vector<CMDITEM> cmds;
    // Upper-case label text (colon included) to the index of the command that defines it.
    std::map<std::string, int> label_list;
    // Variables by upper-case name ("$..", "@..", "%..").
    std::map<std::string, std::int32_t> value_list;
    std::map<std::string, VEC> vec_list;
    std::map<std::string, std::string> str_list;
    // Remembered return labels, the most recent first.
    std::deque<std::string> gosub_return_list;
};

}  // namespace playcmd

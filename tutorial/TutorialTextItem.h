#pragma once
// One line of the packaged tutorial script as the file holds it: the staff line and its guide
// panel key in each of the five languages, then the marker kind and the window mode that all
// languages share. A member the line lacks stays empty.
#include <string>

#include "util/JsonHelper.h"

struct TutorialTextItem {
    std::string txt_jp;
    std::string board_jp;
    std::string txt_en;
    std::string board_en;
    std::string txt_sc;
    std::string board_sc;
    std::string txt_tc;
    std::string board_tc;
    std::string txt_k;
    std::string board_k;
    // Read with the line; nothing uses it.
    std::string icon_pos;
    std::string icon_type;
    std::string window_type;
};

inline void JsonFields(JsonHelper::Fields& f, TutorialTextItem& t) {
    f("txt_jp", t.txt_jp);
    f("board_jp", t.board_jp);
    f("txt_en", t.txt_en);
    f("board_en", t.board_en);
    f("txt_sc", t.txt_sc);
    f("board_sc", t.board_sc);
    f("txt_tc", t.txt_tc);
    f("board_tc", t.board_tc);
    f("txt_k", t.txt_k);
    f("board_k", t.board_k);
    f("icon_pos", t.icon_pos);
    f("icon_type", t.icon_type);
    f("window_type", t.window_type);
}

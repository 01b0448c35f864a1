/*
 * Loads the packaged tutorial script and narrows it to one language. The text under "data" is
 * parsed into five-language lines, ItemIn picks one language's pair from each, and the result
 * replaces the caller's list. ReadListInfo turns a std::exception from reading or parsing into one
 * logged line, and ItemAt answers any index, so flows need no checks of their own.
 */
#include "tutorial/TutorialTextRead.h"

#include <stdexcept>

#include "data/Lang.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "util/IniUtil.h"

namespace {

// The "data" value of the file; throws with the reason when there is none.
std::string ReadData(const std::string& path) {
    const auto text = engine::Engine::Current().resources().LoadText(path);
    if (!text) throw std::runtime_error("not found");
    const auto data = IniUtil::GetValueFromHashtable("data", IniUtil::CreateHashtable(*text));
    if (!data) throw std::runtime_error("no \"data\"");
    return *data;
}

}  // namespace

TutorialItem TutorialTextRead::ItemIn(const TutorialTextItem& t, Lang lang) {
    TutorialItem item;
    switch (lang) {
    case Lang::JP: item.text = t.txt_jp; item.guidpath = t.board_jp; break;
    case Lang::ENG: item.text = t.txt_en; item.guidpath = t.board_en; break;
    case Lang::SC: item.text = t.txt_sc; item.guidpath = t.board_sc; break;
    case Lang::TC: item.text = t.txt_tc; item.guidpath = t.board_tc; break;
    case Lang::K: item.text = t.txt_k; item.guidpath = t.board_k; break;
    default: break;
    }
    item.type = t.icon_type;
    item.window = t.window_type;
    return item;
}

std::vector<TutorialTextItem> TutorialTextRead::ReadListInfo(const std::string& path) {
    std::vector<TutorialTextItem> list;
    try {
        list = JsonHelper::ListFromJson<TutorialTextItem>(ReadData(path));
    } catch (const std::exception& e) {
        Debug::LogError(path + ": " + e.what());
        return {};
    }
    // A short list is still returned: 100 lines log "100 lines, fewer than 135" and the flows use
    // those 100.
    if (list.size() < static_cast<size_t>(kLineCount))
        Debug::LogError(path + ": " + std::to_string(list.size()) + " lines, fewer than " + std::to_string(kLineCount));
    return list;
}

void TutorialTextRead::setTutorialItem(std::vector<TutorialItem>& tutorialList) {
    setTutorialItem(tutorialList, LIST_PATH, G::language());
}

void TutorialTextRead::setTutorialItem(std::vector<TutorialItem>& tutorialList, const std::string& path, Lang lang) {
    std::vector<TutorialItem> loaded;
    for (const TutorialTextItem& t : ReadListInfo(path)) loaded.push_back(ItemIn(t, lang));
    // Moved in only after the whole file is converted. A failed read leaves loaded empty, so the
    // old lines go too.
    tutorialList = std::move(loaded);
}

// The reference points into the caller's list, so don't hold it across another setTutorialItem on
// that list.
const TutorialItem& TutorialTextRead::ItemAt(const std::vector<TutorialItem>& tutorialList, int index) {
    // Static because a reference to it is returned.
    static const TutorialItem kEmpty;
    if (index < 0 || static_cast<size_t>(index) >= tutorialList.size()) return kEmpty;
    return tutorialList[static_cast<size_t>(index)];
}

// The text-page run over a page count from the message lists and the sub-cage rows' names: any
// count text gives a run that starts on page 1, stays within its pages and ends at the press on
// its last page; any row name gives no slot or a slot of the roster.
#include <algorithm>
#include <memory>
#include <string>

#include "data/TP.h"
#include "framework/TextPageRun.h"
#include "model/G.h"
#include "model/SP.h"
#include "screens/UISubcageControl.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/ParseUtil.h"

namespace {

const std::shared_ptr<const TP::MessageList>& Packaged() {
    static const std::shared_ptr<const TP::MessageList> list = [] {
        fuzz::World();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        G::sp().m_itemlist.resize(3);
        return TP::messageList;
    }();
    return list;
}

void CheckRun(const std::string& count, TextPageRun::Missing missing) {
    auto copy = std::make_shared<TP::MessageList>(*Packaged());
    (*copy)[static_cast<size_t>(TID::ev_growth_num)].message = count;
    TP::messageList = copy;
    TextPageRun run("ev_growth", 2, missing);
    const int pages = run.Count();
    // The count text is shown as every text is (its placeholders filled) before it is read.
    if (pages != ParseUtil::ParseInt(run.TextOf("ev_growth_num"), 2))
        fuzz::Finding("the count is not the count text read as an integer");
    const int last = std::max(pages, 1);
    run.Restart();
    if (run.Page() != 1 || run.Ended()) fuzz::Finding("a run does not start on page 1");
    (void)run.Text();
    constexpr int kPresses = 64;
    int presses = 0;
    while (!run.Ended() && presses < kPresses) {
        run.Next();
        ++presses;
        if (run.Page() < 1 || run.Page() > last) fuzz::Finding("a page outside the run");
        (void)run.Text();
    }
    if (last <= kPresses && (!run.Ended() || presses != last))
        fuzz::Finding("the run does not end at the press on its last page");
    run.Back();
    if (run.Page() < 1) fuzz::Finding("back went below page 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Packaged();
    const std::string text = fuzz::Text(data, size);
    CheckRun(text, TextPageRun::Missing::NoneText);
    CheckRun(text, TextPageRun::Missing::Name);
    for (const char* prefix : {"", UISubcageControl::BUTTON_LISTITEM_PREFIX, UISubcageControl::BUTTON_BLANK_PREFIX}) {
        const std::optional<int> slot = UISubcageControl::RowIndex(prefix + text);
        if (slot && (*slot < 0 || *slot >= G::sp().Size())) fuzz::Finding("a row name gave a slot outside the roster");
    }
    TP::messageList = Packaged();
    return 0;
}

// The tutorial script from outside. The reader throws nothing: a file it cannot use gives one
// error line and an empty list, and every line it keeps loads in every language; any index reads
// as a line, an empty one past the end.
#include <string>
#include <vector>

#include "data/Lang.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tutorial/TutorialTextRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    const Lang lang = static_cast<Lang>(data[0] % 6);
    const std::string text = fuzz::Text(data + 1, size - 1);
    fuzz::WithResource(TutorialTextRead::LIST_PATH, text, [&] {
        const std::vector<TutorialTextItem> raw = TutorialTextRead::ReadListInfo(TutorialTextRead::LIST_PATH);
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list, TutorialTextRead::LIST_PATH, lang);
        if (list.size() != raw.size()) fuzz::Finding("the loaded list differs from the read one");
        for (int index : {0, 134, static_cast<int>(list.size()), -1})
            if (index >= static_cast<int>(list.size()) || index < 0)
                if (!(TutorialTextRead::ItemAt(list, index) == TutorialItem{})) fuzz::Finding("a line past the end");
    });
    return 0;
}

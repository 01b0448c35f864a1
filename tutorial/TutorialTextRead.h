#pragma once
// The reader of the packaged tutorial script "TutorialText/tutorialtext_list.ini" (INI text
// whose key "data" holds a JSON array of lines) and the one loading step every speaking flow
// shares. A file that cannot be read gives an empty list and one error line naming it; a list
// shorter than the flows' indexes need is reported and kept, and a line past its end reads as
// an empty line, so a flow runs on with empty lines instead of failing.
//
//   TutorialTextRead::setTutorialItem(tutorialList);
//   const TutorialItem& line = TutorialTextRead::ItemAt(tutorialList, 17);
#include <string>
#include <vector>

#include "data/Lang.h"
#include "tutorial/TutorialItem.h"
#include "tutorial/TutorialTextItem.h"

class TutorialTextRead {
public:
    static constexpr const char* LIST_PATH = "TutorialText/tutorialtext_list.ini";
    // Lines 0 to 134 are spoken by the flows.
    static constexpr int kLineCount = 135;

    // The lines of the resource in file order; empty (with an error line) when the file is
    // missing, has no "data" or its "data" is no JSON array of lines of texts.
    static std::vector<TutorialTextItem> ReadListInfo(const std::string& path);
    // Replaces the caller's list with the packaged lines in the current language (G::language);
    // with no language the texts and guide keys stay empty, marker and window kept.
    static void setTutorialItem(std::vector<TutorialItem>& tutorialList);
    // The same from the file at the path in the language given.
    static void setTutorialItem(std::vector<TutorialItem>& tutorialList, const std::string& path, Lang lang);
    // One line in the language: its text and guide key (none for NONE), its marker and window.
    static TutorialItem ItemIn(const TutorialTextItem& line, Lang lang);
    // The line at the index, or an empty line when the index is outside the list.
    static const TutorialItem& ItemAt(const std::vector<TutorialItem>& tutorialList, int index);
};

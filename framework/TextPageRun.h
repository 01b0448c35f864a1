#pragma once
// A run of text pages: pages "<base>_1", "<base>_2", ... whose count is the text "<base>_num"
// read as an integer (the caller's fallback count when it does not read). The cursor pages
// forward and back; next on the last page ends the run and leaves the page as it is. A page
// number below 1 or past the count is page 1, so the first page always shows, even for a
// count of 0.
//
//   TextPageRun run("ev_growth", 2, TextPageRun::Missing::NoneText);
//   run.Restart();                 // page 1
//   show(run.Text());
//   run.Next();                    // one page on, or Ended() on the last page
#include <string>

class TextPageRun {
public:
    // What a page (or the count) whose name is no text identifier shows.
    enum class Missing {
        NoneText,  // the text of TID none
        Name,      // the name itself
    };

    TextPageRun(std::string base, int fallbackCount, Missing missing);

    // The text of "<base>_num" read with ParseUtil::ParseInt; the fallback count when it does not read.
    int Count() const;
    // "<base>_<n>".
    std::string PageName(int n) const;
    // The text of page n as the run shows it (no clamping here).
    std::string PageText(int n) const;
    // The text of a name under this run's rule for names that are no identifier.
    std::string TextOf(const std::string& name) const;

    // Page 1, not ended.
    void Restart();
    // Goes to page n; a number below 1 or past the count is page 1.
    void Go(int n);
    // On the last page (or past it) ends the run and stays; else one page on.
    void Next();
    // One page back, not below page 1.
    void Back();

    int Page() const { return m_page; }
    bool Ended() const { return m_ended; }
    // The text of the current page.
    std::string Text() const { return PageText(m_page); }
    const std::string& Base() const { return m_base; }

private:
    std::string m_base;
    int m_fallbackCount;
    Missing m_missing;
    int m_page = 1;
    bool m_ended = false;
};

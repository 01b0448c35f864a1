/*
 * Builds text names from the base and looks them up, while a one-based cursor moves over the
 * pages. The count is read anew on each use, so Go and Next follow the text as it stands at that
 * moment.
 */
#include "framework/TextPageRun.h"

#include <utility>

#include "data/TID.h"
#include "data/TP.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"

TextPageRun::TextPageRun(std::string base, int fallbackCount, Missing missing)
    : m_base(std::move(base)), m_fallbackCount(fallbackCount), m_missing(missing) {}

std::string TextPageRun::TextOf(const std::string& name) const {
    if (m_missing == Missing::Name) return TP::Get(name);
    const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), name);
    return TP::Get(id ? static_cast<TID>(*id) : TID::none);
}

int TextPageRun::Count() const { return ParseUtil::ParseInt(TextOf(m_base + "_num"), m_fallbackCount); }

std::string TextPageRun::PageName(int n) const { return m_base + "_" + std::to_string(n); }

std::string TextPageRun::PageText(int n) const { return TextOf(PageName(n)); }

void TextPageRun::Restart() {
    m_page = 1;
    m_ended = false;
}

void TextPageRun::Go(int n) { m_page = n < 1 || n > Count() ? 1 : n; }

void TextPageRun::Next() {
    // With a count of 0, page 1 is already past the end, so the first Next ends the run.
    if (m_page >= Count()) {
        m_ended = true;
        return;
    }
    ++m_page;
}

void TextPageRun::Back() { m_page = m_page > 1 ? m_page - 1 : 1; }

/*
 * Turns an IniTable back into text by stepping through states, one order element at a time; m_s
 * collects the result and m_rest holds what is still unwritten. S_CHECK_OIDX and S_GET_ORDER lead
 * to a branch for a blank line, a comment, a top-level entry or a category entry, and S_NEXT leads
 * back to the check. When the category changes, and again at the end of the list,
 * S_OUTPUT_REST_KEYS writes the entries of the previous table that the list did not name, which
 * keeps a category in one stretch under one header. Entry text is formed in make_out, where
 * m_readBack stops two lines from reading back as one key.
 */
#include "util/IniUtilControl.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "util/Utf16.h"

namespace {

constexpr const char* kBlockMark = "@@@";

[[noreturn]] void Refuse(const std::string& why, const std::string& key) {
    throw std::runtime_error("Unexpected! " + why + " key=" + key);
}

std::string_view Trim(std::string_view s) { return Utf16::TrimUtf8(s); }

// The text without its trailing white space (TrimUtf8 hands back a view into the text).
std::string_view TrimEnd(std::string_view s) {
    const std::string_view t = Trim(s);
    // The offset below needs a view that starts inside s, so a text of white space alone leaves
    // early. For "  ab  " the trimmed view starts at 2 and has length 2, which keeps the first 4
    // characters, "  ab".
    if (t.empty()) return {};
    return s.substr(0, static_cast<size_t>(t.data() - s.data()) + t.size());
}

std::string WithoutTrailingLineEnds(const std::string& s) {
    const size_t end = s.find_last_not_of("\r\n");
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The key that the line key=value reads back as: the text before the first '=', trimmed.
std::string ReadBackKey(const std::string& key) {
    return std::string(Trim(std::string_view(key).substr(0, key.find('='))));
}

bool HasBlockMarkLine(const std::string& value) {
    size_t start = 0;
    for (;;) {
        const size_t end = value.find('\n', start);
        // When the value ends in a line feed, start equals its size here; substr allows that and
        // gives an empty last line.
        const std::string_view line = std::string_view(value).substr(start, end == std::string::npos ? end : end - start);
        // White space behind the mark is ignored but not in front of it: "@@@ " and "@@@\r" count
        // as the mark, " @@@" does not.
        if (TrimEnd(line) == kBlockMark) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

} // namespace

// The table is read only by CloneHash, so it must live until S_COPY has run. A null pointer is
// accepted here and makes CloneHash throw.
IniUtilControl::IniUtilControl(const IniTable* table, IniUtil::OrderList order, std::string nl)
    : NL(std::move(nl)), m_order_list(std::move(order)), m_hash(table) {}

// No state clears m_s or m_readBack, so an object serves one run: a second would append to the old
// text and find its names already taken.
void IniUtilControl::Run() {
    Start();
    // An order element whose entry is present passes through ten states, or eleven when the
    // category changes, so the limit also bounds how long an order list can be.
    for (int step = 0; step < kStepLimit; ++step) {
        if (IsEnd()) return;
        update();
    }
    throw std::runtime_error("Unexpected.");
}

// The default ending of a state: choose `next` unless something else was chosen, then promote.

void IniUtilControl::S_START(bool) { GoNextFrame(ST(S_COPY)); }

void IniUtilControl::S_COPY(bool bFirst) {
    if (bFirst) m_rest = CloneHash();
    GoNextFrame(ST(S_MAKE_INIT));
}

void IniUtilControl::S_MAKE_INIT(bool bFirst) {
    if (bFirst) make_init();
    GoNextFrame(ST(S_OTHERS_INIT));
}

void IniUtilControl::S_OTHERS_INIT(bool bFirst) {
    if (bFirst) {
        m_oidx = 0;
        // No category yet is kept apart from "", but make_rest treats both as the top level.
        m_savecat.reset();
        m_cat.clear();
        m_key.clear();
        m_val.clear();
    }
    GoNextFrame(ST(S_CHECK_OIDX));
}

void IniUtilControl::S_CHECK_OIDX(bool) {
    GoNextFrame(m_oidx < m_order_list.size() ? ST(S_GET_ORDER) : ST(S_OUTPUT_REST_KEYS));
}

void IniUtilControl::S_GET_ORDER(bool bFirst) {
    if (bFirst) m_curodr = m_order_list[m_oidx];
    GoNextFrame(m_curodr.empty() ? ST(S_ADD_LINESPACE) : ST(S_CHECK_FIRST));
}

void IniUtilControl::S_ADD_LINESPACE(bool bFirst) {
    if (bFirst) m_s += NL;
    GoNextFrame(ST(S_NEXT));
}

void IniUtilControl::S_CHECK_FIRST(bool) {
    // front() relies on S_GET_ORDER having sent empty elements to S_ADD_LINESPACE. A state set
    // here wins over the default passed to GoNextFrame below.
    if (m_curodr.front() == ';') SetNextState(ST(S_ADD_CMT));
    else if (m_curodr.front() == '=') SetNextState(ST(S_NO_CATEGORY_KEY));
    GoNextFrame(ST(S_CATEGORY_AND_KEY));
}

void IniUtilControl::S_ADD_CMT(bool bFirst) {
    if (bFirst) m_s += m_curodr + NL;
    GoNextFrame(ST(S_NEXT));
}

void IniUtilControl::S_NO_CATEGORY_KEY(bool) { GoNextFrame(ST(S_SPLIT)); }

void IniUtilControl::S_SPLIT(bool bFirst) {
    if (bFirst) Split(m_curodr, m_cat, m_key);
    GoNextFrame(ST(S_IS_SAME_CAT));
}

// Top-level elements are not compared with m_savecat. The order list has to name them before its
// category entries, because no header line leads back to the top level.
void IniUtilControl::S_IS_SAME_CAT(bool) { GoNextFrame(ST(S_EXIST_KEY)); }

void IniUtilControl::S_CATEGORY_AND_KEY(bool) { GoNextFrame(ST(S_SPLIT1)); }

void IniUtilControl::S_SPLIT1(bool) {
    GoNextFrame(Split(m_curodr, m_cat, m_key) ? ST(S_IS_SAME_CAT1) : ST(S_ERROR2));
}

void IniUtilControl::S_IS_SAME_CAT1(bool) {
    // At the first category element m_savecat is empty or "", so the comparison fails and the
    // remaining top-level entries are written before any header.
    GoNextFrame(m_cat == m_savecat ? ST(S_EXIST_KEY) : ST(S_OUTPUT_REST_KEYS));
}

void IniUtilControl::S_OUTPUT_REST_KEYS(bool bFirst) {
    if (bFirst) m_s += make_rest(m_savecat);
    // Reached from two places, told apart by m_oidx: on a category change the current element
    // still waits in m_cat and m_key, while at the end of the list only whole categories are left
    // to write.
    GoNextFrame(m_oidx < m_order_list.size() ? ST(S_EXIST_KEY) : ST(S_OUTPUT_RESTALL));
}

void IniUtilControl::S_EXIST_KEY(bool) {
    // An element whose entry is gone from the table writes nothing, yet m_savecat still moves to
    // its category, so the entries left in that category follow at the next change.
    GoNextFrame(GetValIfKeyExistAndDel(m_cat, m_key) ? ST(S_MAKEOUT) : ST(S_UPDATE_SAVECAT));
}

void IniUtilControl::S_MAKEOUT(bool bFirst) {
    if (bFirst) m_s += make_out(m_cat, m_key, m_val);
    GoNextFrame(ST(S_UPDATE_SAVECAT));
}

void IniUtilControl::S_UPDATE_SAVECAT(bool bFirst) {
    if (bFirst) m_savecat = m_cat;
    GoNextFrame(ST(S_NEXT));
}

void IniUtilControl::S_NEXT(bool bFirst) {
    if (bFirst) ++m_oidx;
    GoNextFrame(ST(S_CHECK_OIDX));
}

void IniUtilControl::S_OUTPUT_RESTALL(bool bFirst) {
    if (bFirst) m_s += make_restall();
    GoNextFrame(ST(S_END));
}

void IniUtilControl::S_ERROR2(bool bFirst) {
    // An element without exactly one '=' ends the run here. Run returns normally, with m_error set
    // and m_s holding the text written before that element.
    if (bFirst) m_error = "Unexpected! 2331";
    GoNextFrame(ST(S_END));
}

void IniUtilControl::S_END(bool) {
    if (HasNextState()) GoNextState();
}

IniTable IniUtilControl::CloneHash() const {
    if (!m_hash) throw std::runtime_error("Unexpected! {FC722942-EE60-4964-B5B8-19FA45F172F2}");
    IniTable copy;
    for (const auto& [key, entry] : *m_hash) {
        if (IniUtil::IsCategory(entry)) {
            const IniCategory* cat = IniUtil::CategoryOf(entry);
            // Category tables are copied, not shared, because GetValIfKeyExistAndDel erases from
            // them and would otherwise change the caller's table. A null pointer becomes an empty
            // category.
            copy.emplace(key, std::make_shared<IniCategory>(cat ? *cat : IniCategory{}));
        } else {
            copy.emplace(key, entry);
        }
    }
    return copy;
}

bool IniUtilControl::Split(const std::string& element, std::string& cat, std::string& key) {
    if (!element.empty() && element.front() == '=') {
        cat.clear();
        key = element.substr(1);
        return true;
    }
    const size_t eq = element.find('=');
    // "a=b" gives category "a" and key "b"; "ab" and "a=b=c" fail. The leading '=' form above
    // takes everything after it, so "=a=b" gives the key "a=b".
    if (eq == std::string::npos || element.find('=', eq + 1) != std::string::npos) return false;
    cat = element.substr(0, eq);
    key = element.substr(eq + 1);
    return true;
}

bool IniUtilControl::GetValIfKeyExistAndDel(const std::string& cat, const std::string& key) {
    m_val.clear();
    if (cat.empty()) {
        const auto it = m_rest.find(key);
        // A missing value or a category under this key counts as not found and stays in m_rest for
        // make_rest or make_restall.
        if (it == m_rest.end() || !IniUtil::TextOf(it->second)) return false;
        m_val = *IniUtil::TextOf(it->second);
        m_rest.erase(it);
        return true;
    }
    const auto it = m_rest.find(cat);
    if (it == m_rest.end()) return false;
    if (IniUtil::TextOf(it->second)) throw std::runtime_error("Unexpected! {93C375D5-03D9-4228-99F9-1AC5CB1456C4}");
    auto* table = std::get_if<IniCategoryPtr>(&it->second);
    if (!table || !*table) return false;
    const auto kt = (*table)->find(key);
    if (kt == (*table)->end()) return false;
    m_val = kt->second;
    (*table)->erase(kt);
    if ((*table)->empty()) m_rest.erase(it);
    return true;
}

std::string IniUtilControl::make_rest(const std::optional<std::string>& cat) {
    std::string out;
    if (!cat || cat->empty()) {
        for (auto it = m_rest.begin(); it != m_rest.end();) {
            if (IniUtil::IsCategory(it->second)) {
                ++it;
                continue;
            }
            const std::string* text = IniUtil::TextOf(it->second);
            out += make_out("", it->first, text ? *text : std::string());
            it = m_rest.erase(it);
        }
        return out;
    }
    const auto it = m_rest.find(*cat);
    if (it == m_rest.end() || !IniUtil::IsCategory(it->second)) return out;
    const IniCategory* found = IniUtil::CategoryOf(it->second);
    // The copy must come before the erase: m_rest holds the only owner of the category table, so
    // found would dangle afterwards.
    const IniCategory entries = found ? *found : IniCategory{};
    m_rest.erase(it);
    // Written under the category: when none of its ordered entries was there, its header is
    // still missing, and the entries would otherwise land in the table written before.
    for (const auto& [key, value] : entries) out += make_out(*cat, key, value);
    return out;
}

std::string IniUtilControl::make_restall() {
    std::string out;
    // Categories are set aside until the loop ends. The map sorts them among the plain values, and
    // a value written after a header would read back as part of that category.
    std::vector<std::pair<std::string, IniCategory>> categories;
    for (const auto& [key, entry] : m_rest) {
        if (IniUtil::IsCategory(entry)) {
            const IniCategory* cat = IniUtil::CategoryOf(entry);
            categories.emplace_back(key, cat ? *cat : IniCategory{});
        } else {
            const std::string* text = IniUtil::TextOf(entry);
            out += make_out("", key, text ? *text : std::string());
        }
    }
    m_rest.clear();
    for (const auto& [name, entries] : categories) {
        // Without a header line its entries would read back as top-level ones.
        if (name.empty() && !entries.empty()) Refuse("An empty category name cannot be written.", entries.begin()->first);
        // The header comes from make_out with the first entry, so a category without entries
        // leaves no trace in the text.
        for (const auto& [key, value] : entries) out += make_out(name, key, value);
    }
    return out;
}

std::string IniUtilControl::make_out(const std::string& cat, const std::string& key, const std::string& val) {
    // This check has to precede CheckKey, which calls front() on the key.
    if (key.empty()) throw std::runtime_error("Unexpected {5B9E168F-6D21-4EC1-A648-A2D58F87FAF5} val=" + val);
    const std::string shortVal = WithoutTrailingLineEnds(val);
    // Line ends at the very end do not make a block: "abc\n" is written as key=abc. A value of 40
    // characters stays on one line, one of 41 becomes a block.
    const bool block = shortVal.find('\n') != std::string::npos || Utf16::Length(shortVal) > kOneLineMax;
    CheckKey(key, block);

    std::string out;
    if (!cat.empty() && cat != make_savedcat) {
        CheckCategory(cat, key);
        // Category names share the "" scope with top-level keys, so this refuses both a name that
        // a top-level line already reads back as and a second header for the same category.
        if (m_readBack.contains({"", cat})) Refuse("The category name is taken: " + cat + ".", key);
        m_readBack.insert({"", cat});
        out += "[" + cat + "]" + NL + NL;
        make_savedcat = cat;
    }

    if (block) {
        // The block holds val with its trailing line ends, so val is checked and not shortVal. In
        // "x\n@@@\ny" the second line would end the block after x.
        if (HasBlockMarkLine(val)) Refuse("A block line \"@@@\" would close the block early.", key);
        NoteReadBack(cat, ReadBackKey(key), key);
        return out + key + "=" + kBlockMark + NL + val + NL + kBlockMark + NL + NL;
    }
    if (Trim(shortVal) == kBlockMark) Refuse("A one-line value \"@@@\" would open a block.", key);
    // key= alone is skipped by the reader (the key is absent afterwards), so it claims no key.
    if (!shortVal.empty()) NoteReadBack(cat, ReadBackKey(key), key);
    return out + key + "=" + shortVal + NL;
}

void IniUtilControl::CheckKey(const std::string& key, bool block) const {
    if (key.find('\n') != std::string::npos) Refuse("The key holds a line feed.", key);
    if (key.front() == '[' || key.front() == ';') Refuse("The key begins with '[' or ';'.", key);
    // key=@@@ opens a block only when the '=' behind the key is the first one and the key is not blank.
    if (block && (key.find('=') != std::string::npos || Trim(key).empty()))
        Refuse("The key holds '=' or is blank, so its block would not open.", key);
}

void IniUtilControl::CheckCategory(const std::string& cat, const std::string& key) const {
    // ']' ends the name early, '=' makes the header line an entry too, a line feed splits it.
    if (cat.find_first_of("]=\n") != std::string::npos)
        Refuse("The category name holds ']', '=' or a line feed: " + cat + ".", key);
}

void IniUtilControl::NoteReadBack(const std::string& scope, const std::string& readKey, const std::string& key) {
    if (readKey.empty()) return;  // the reader skips the line
    // The keys "a" and "a=b" differ in the table, but the lines a=1 and a=b=2 both read back as
    // "a", so the second is refused.
    if (!m_readBack.insert({scope, readKey}).second) Refuse("Another key reads back as the same key.", key);
}

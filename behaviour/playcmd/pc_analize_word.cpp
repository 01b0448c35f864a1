/*
 * Cuts a script into tokens: Analyze calls analize once per line, which appends a BEGIN and then
 * tries the token kinds at each position in a fixed order. That order decides the meaning: names
 * with a sigil, comments, vectors, operators, integers, words and at last a single unknown
 * character. Tokens own copies of their text, so they outlive the script string.
 */
#include "behaviour/playcmd/pc_analize_word.h"

#include <array>
#include <climits>
#include <utility>

#include "behaviour/playcmd/util.h"

namespace playcmd {

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of name characters at i.
size_t NameLength(std::string_view line, size_t i) {
    size_t n = 0;
    while (i + n < line.size() && IsNameChar(line[i + n])) ++n;
    return n;
}

// substr clips at the end of the line, so a tail that is too short compares unequal. i may equal
// the line's length but must not exceed it, or substr throws.
bool StartsWith(std::string_view line, size_t i, std::string_view what) { return line.substr(i, what.size()) == what; }

// The first entry that fits wins, so a longer operator must stand before its own prefix: with "<"
// ahead of "<=", the text "<=" would be cut into "<" and "=".
constexpr std::array<std::pair<std::string_view, WORDID>, 9> kOperators = {{
    {"==", WORDID::EQEQ},
    {"=", WORDID::EQUAL},
    {"+=", WORDID::PLUSEQ},
    {"-=", WORDID::MINSEQ},
    {"<>", WORDID::NOTEQ},
    {"<=", WORDID::LESEQ},
    {"<", WORDID::LES},
    {">=", WORDID::GTREQ},
    {">", WORDID::GTR},
}};

constexpr std::array<std::pair<std::string_view, WORDID>, 29> kKeywords = {{
    {"IF", WORDID::IF},           {"JUMP", WORDID::JUMP},           {"PLAY", WORDID::PLAY},
    {"PLAYA", WORDID::PLAYA},     {"MOVE", WORDID::MOVE},           {"MOVEA", WORDID::MOVEA},
    {"ROT", WORDID::ROT},         {"RANDOM", WORDID::RANDOM},       {"LOG", WORDID::LOG},
    {"WAIT", WORDID::WAIT},       {"TICK", WORDID::TICK},           {"EXIT", WORDID::EXIT},
    {"PLACE", WORDID::PLACE},     {"EVBEGIN", WORDID::EVBEGIN},     {"EVBEGIN_C", WORDID::EVBEGIN_C},
    {"EVBEGIN_PC", WORDID::EVBEGIN_PC}, {"FADEOUT", WORDID::FADEOUT}, {"FADEIN", WORDID::FADEIN},
    {"RUN", WORDID::RUN},         {"GOSUB", WORDID::GOSUB},         {"RETURN", WORDID::RETURN},
    {"PAUSE", WORDID::PAUSE},     {"PRINT", WORDID::PRINT},         {"TRACE", WORDID::TRACE},
    {"SETMVT", WORDID::SETMVT},   {"SETMVT_C", WORDID::SETMVT_C},   {"SETMVT_P", WORDID::SETMVT_P},
    {"SETMVT_C_PH", WORDID::SETMVT_C_PH}, {"SETMVT_P_CH", WORDID::SETMVT_P_CH},
}};

// Compares the whole word, so "playa" is never taken for PLAY. A word that is no keyword comes
// back as WORD.
WORDID KeywordOf(std::string_view word) {
    std::string up(word);
    for (char& c : up)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& [text, id] : kKeywords)
        if (up == text) return id;
    return WORDID::WORD;
}

}  // namespace

std::vector<WITEM> pc_analize_word::Analyze(const std::optional<std::string>& text) {
    std::vector<WITEM> list;
    if (!text) return list;
    std::string_view rest = *text;
    std::int32_t linenum = 1;
    while (!rest.empty()) {
        // A rest that is not empty always gives up at least one character, so the loop ends.
        rest = analize(rest, list, linenum);
        if (linenum < INT_MAX) ++linenum;
    }
    return list;
}

std::string_view pc_analize_word::analize(std::string_view rest, std::vector<WITEM>& list, std::int32_t linenum) {
    const size_t lf = rest.find('\n');
    // The line feed stays in its line and is skipped there as a blank. A text that ends in a line
    // feed gives no extra empty line.
    const size_t lineEnd = lf == std::string_view::npos ? rest.size() : lf + 1;
    const std::string_view line = rest.substr(0, lineEnd);
    addnum(WORDID::BEGIN, linenum, list);

    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Without the cast, bytes from 128 up would be negative where char is signed and pass for
        // blanks.
        if (static_cast<unsigned char>(c) <= 32) {
            ++i;
            continue;
        }
        // Labels, variables and vectors: the sigil and a name. A sigil without a name becomes a
        // stray character below (only "@" is reported).
        if (c == ':' || c == '$' || c == '%') {
            const size_t n = NameLength(line, i + 1);
            if (n > 0) {
                const WORDID id = c == ':' ? WORDID::LABEL : c == '$' ? WORDID::VAR : WORDID::VARSTR;
                // The sigil stays in the text: labels and variables are stored and looked up with
                // it.
                addstr(id, line.substr(i, n + 1), list);
                i += n + 1;
                continue;
            }
        }
        if (StartsWith(line, i, "//")) {
            addstr(WORDID::COMMENT, line.substr(i), list);
            break;
        }
        if (c == '@') {
            const size_t n = NameLength(line, i + 1);
            if (n > 0) {
                const size_t dot = i + 1 + n;
                // "@pos.xy" has n = 3 and sel = 2, so len is 7 and the whole is one VECSEL. In
                // "@pos." sel is 0: the VEC ends before the dot, which becomes an UNKNOWN.
                const size_t sel = dot < line.size() && line[dot] == '.' ? NameLength(line, dot + 1) : 0;
                const size_t len = sel > 0 ? n + 2 + sel : n + 1;
                addstr(sel > 0 ? WORDID::VECSEL : WORDID::VEC, line.substr(i, len), list);
                i += len;
                continue;
            }
            util::error(linenum, "@?");
        }
        bool matched = false;
        for (const auto& [op, id] : kOperators)
            if (StartsWith(line, i, op)) {
                addstr(id, op, list);
                i += op.size();
                matched = true;
                break;
            }
        if (matched) continue;
        // A sign belongs to the number only when a digit follows directly, so "3-5" gives INT 3
        // and INT -5. There is no token for a lone plus or minus.
        const bool sign = c == '+' || c == '-';
        const size_t digitsAt = sign ? i + 1 : i;
        if (digitsAt < line.size() && IsDigit(line[digitsAt])) {
            long long value = 0;
            bool over = false;
            size_t j = digitsAt;
            // All digits are consumed even when the value has stopped growing, or the tail would
            // become a second INT.
            for (; j < line.size() && IsDigit(line[j]); ++j) {
                // Past 2^31 the value no longer matters: it saturates.
                if (value <= 2147483648LL) value = value * 10 + (line[j] - '0');
            }
            // Negating before the range checks lets -2147483648 through without a report.
            if (c == '-') value = -value;
            if (value > INT_MAX) { value = INT_MAX; over = true; }
            if (value < INT_MIN) { value = INT_MIN; over = true; }
            if (over) util::error(linenum, kIntRangeError);
            addnum(WORDID::INT, static_cast<std::int32_t>(value), list);
            i = j;
            continue;
        }
        const size_t n = NameLength(line, i);
        if (n > 0) {
            // The suffix "-c" joins the word and keeps it from being a keyword: "play-c" is a
            // WORD, not PLAY.
            const bool child = StartsWith(line, i + n, "-c");
            const std::string_view word = line.substr(i, child ? n + 2 : n);
            addstr(child ? WORDID::WORD : KeywordOf(word), word, list);
            i += word.size();
            continue;
        }
        addstr(WORDID::UNKNOWN, line.substr(i, 1), list);
        ++i;
    }
    return rest.substr(lineEnd);
}

void pc_analize_word::addnum(WORDID id, std::int32_t num, std::vector<WITEM>& list) {
    list.push_back(WITEM{id, std::nullopt, num});
}

void pc_analize_word::addstr(WORDID id, std::string_view text, std::vector<WITEM>& list) {
    list.push_back(WITEM{id, std::string(text), 0});
}

}  // namespace playcmd

// The text forms of DateTime: the custom formatter and the reader. Neither looks at the C or C++
// locale, so a text reads and writes the same on every device.
#include <array>
#include <charconv>
#include <vector>

#include "util/DateTime.h"

namespace {

// The fields written here are never negative.
void AppendPadded(std::string& out, long long value, int width) {
    // 24 characters hold any 64-bit value with its sign, so to_chars cannot run out of room. The
    // width is only a minimum: a longer number is written whole.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    for (int i = static_cast<int>(end - digits); i < width; ++i) out.push_back('0');
    out.append(digits, end);
}

// Counts the equal characters from i on, where i must lie inside f. The result is at least 1, so
// the loop in ToString that steps by it moves forward.
size_t RunLength(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The pieces are views into the caller's text, not copies, so they last only as long as that text
// does. Runs of blanks give no empty pieces.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const size_t b = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

// A run of 1 to maxDigits digits at the front of s, consumed; none when there is none or more.
std::optional<int> TakeNumber(std::string_view& s, size_t maxDigits, size_t* digitsRead = nullptr) {
    // The whole run is counted before the limit is applied, so "12345" with a limit of 4 fails
    // instead of giving 1234 and leaving a 5 behind. On failure s stays untouched. The callers ask
    // for at most 4 digits, which keeps v far from overflow.
    size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) ++n;
    if (n == 0 || n > maxDigits) return std::nullopt;
    int v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (s[i] - '0');
    s.remove_prefix(n);
    if (digitsRead) *digitsRead = n;
    return v;
}

bool TakeChar(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// The numbers as read, not yet checked against the calendar: a month of 13 can stand here until
// TryCreate refuses it.
struct DateFields {
    int year = 0, month = 0, day = 0;
};

// A two-digit year counts within the hundred years that end in 2029.
int ExpandYear(int yy) { return yy <= 29 ? 2000 + yy : 1900 + yy; }

// Decides the order of the fields from the digit counts and the separator, never from the values,
// so "13/1/2024" is month 13 and is not reread as day 13.
std::optional<DateFields> ReadDate(std::string_view s) {
    size_t d1 = 0, d2 = 0, d3 = 0;
    const auto a = TakeNumber(s, 4, &d1);
    if (!a || s.empty()) return std::nullopt;
    const char sep = s.front();
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    s.remove_prefix(1);
    const auto b = TakeNumber(s, 2, &d2);
    // Both separators must be the same character; "2024-1/5" is refused.
    if (!b || !TakeChar(s, sep)) return std::nullopt;
    const auto c = TakeNumber(s, 4, &d3);
    if (!c || !s.empty()) return std::nullopt;
    // Four digits in front settle the order whatever the separator is. A first number of three
    // digits, or of four with a long last one, fails on the next line.
    if (d1 == 4 && d3 <= 2) return DateFields{*a, *b, *c};  // year first
    if (d1 > 2) return std::nullopt;
    if (d3 != 4 && d3 != 2) return std::nullopt;
    // The digit count matters here, not the value: "1/5/24" means 2024 and "1/5/30" means 1930,
    // while "1/5/0024" stays the year 24.
    const int year = d3 == 4 ? *c : ExpandYear(*c);
    if (sep == '/') return DateFields{year, *a, *b};  // month first
    if (sep == '.') return DateFields{year, *b, *a};  // day first
    // Reached by '-' after a short first number, as in "1-5-2024", for which no order is defined.
    return std::nullopt;
}

struct TimeFields {
    int hour = 0, minute = 0, second = 0;
    // In ticks of 100 ns, 0 to 9,999,999.
    long long fraction = 0;
};

// Minutes are required, seconds are optional, and a fraction can only follow seconds. Just the
// digit counts are checked, so "25:99" passes here and is left for TryCreate to refuse.
std::optional<TimeFields> ReadTime(std::string_view s) {
    TimeFields t;
    const auto h = TakeNumber(s, 2);
    if (!h || !TakeChar(s, ':')) return std::nullopt;
    const auto m = TakeNumber(s, 2);
    if (!m) return std::nullopt;
    t.hour = *h;
    t.minute = *m;
    if (TakeChar(s, ':')) {
        const auto sec = TakeNumber(s, 2);
        if (!sec) return std::nullopt;
        t.second = *sec;
        if (TakeChar(s, '.')) {
            size_t n = 0;
            while (n < s.size() && IsDigit(s[n])) ++n;
            if (n == 0 || n > 7) return std::nullopt;
            // Always takes seven steps, filling missing digits with zeros, so the result is in
            // ticks: ".5" becomes 5,000,000, half a second.
            for (size_t i = 0; i < 7; ++i) t.fraction = t.fraction * 10 + (i < n ? s[i] - '0' : 0);
            s.remove_prefix(n);
        }
    }
    if (!s.empty()) return std::nullopt;
    return t;
}

enum class Meridiem { None, AM, PM };

struct Mark {
    std::string_view text;
    Meridiem meridiem;
};

// The morning and afternoon marks of the system's languages.
constexpr std::array<Mark, 8> kMarks = {{
    {"AM", Meridiem::AM},
    {"PM", Meridiem::PM},
    {"\xE5\x8D\x88\xE5\x89\x8D", Meridiem::AM},  // 午前
    {"\xE5\x8D\x88\xE5\xBE\x8C", Meridiem::PM},  // 午後
    {"\xEC\x98\xA4\xEC\xA0\x84", Meridiem::AM},  // 오전
    {"\xEC\x98\xA4\xED\x9B\x84", Meridiem::PM},  // 오후
    {"\xE4\xB8\x8A\xE5\x8D\x88", Meridiem::AM},  // 上午
    {"\xE4\xB8\x8B\xE5\x8D\x88", Meridiem::PM},  // 下午
}};

// Only the letters a to z are folded. The bytes of the East Asian marks lie outside that range and
// must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

Meridiem MarkOf(std::string_view token) {
    for (const auto& m : kMarks)
        if (EqualsIgnoreAsciiCase(token, m.text)) return m.meridiem;
    return Meridiem::None;
}

// Takes a mark written against the time ("午後3:04:05", "3:04:05PM") off the token.
Meridiem TakeAttachedMark(std::string_view& token) {
    for (const auto& m : kMarks) {
        // The token must be longer than the mark, which leaves something for the time and keeps
        // the subtraction below from wrapping around.
        if (token.size() <= m.text.size()) continue;
        if (EqualsIgnoreAsciiCase(token.substr(0, m.text.size()), m.text)) {
            token.remove_prefix(m.text.size());
            return m.meridiem;
        }
        // At most one mark is taken off. "AM3:04PM" loses its front mark and keeps "3:04PM", which
        // ReadTime then refuses.
        if (EqualsIgnoreAsciiCase(token.substr(token.size() - m.text.size()), m.text)) {
            token.remove_suffix(m.text.size());
            return m.meridiem;
        }
    }
    return Meridiem::None;
}

// Turns a 12-hour reading into a 24-hour one: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
// An hour above 12 together with a mark fails, but hour 0 is accepted, and 0 PM becomes 12.
bool ApplyMeridiem(TimeFields& t, Meridiem m) {
    if (m == Meridiem::None) return true;
    if (t.hour > 12) return false;
    if (m == Meridiem::AM && t.hour == 12) t.hour = 0;
    if (m == Meridiem::PM && t.hour < 12) t.hour += 12;
    return true;
}

}  // namespace

std::string DateTime::ToString(std::string_view f) const {
    int year = 0, month = 0, day = 0;
    Fields(year, month, day);
    const int hour = Hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const long long fraction = m_ticks % TimeSpan::TicksPerSecond;
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'' || c == '"') {
            const size_t end = f.find(c, i + 1);
            // A quote that is never closed copies everything up to the end of the format.
            const size_t stop = end == std::string_view::npos ? f.size() : end;
            out.append(f.substr(i + 1, stop - i - 1));
            i = stop == f.size() ? stop : stop + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < f.size()) out.push_back(f[i + 1]);
            // A lone backslash at the end writes nothing and puts i one past the size, which the
            // loop's less-than test still ends.
            i += 2;
            continue;
        }
        const size_t n = RunLength(f, i);
        // Month, day and clock fields have a width of 1 or 2, so a longer run such as "MMM" still
        // gives a two-digit number, not a name.
        const int w = static_cast<int>(n < 2 ? n : 2);
        switch (c) {
            case 'y':
                // One or two letters give the year within its century, so 2005 is "5" for y and
                // "05" for yy. Three or more give the full year, padded to the run's length.
                AppendPadded(out, n <= 2 ? year % 100 : year, static_cast<int>(n));
                break;
            case 'M':
                AppendPadded(out, month, w);
                break;
            case 'd':
                AppendPadded(out, day, w);
                break;
            case 'H':
                AppendPadded(out, hour, w);
                break;
            case 'h':
                AppendPadded(out, hour12, w);
                break;
            case 'm':
                AppendPadded(out, Minute(), w);
                break;
            case 's':
                AppendPadded(out, Second(), w);
                break;
            case 'f': {
                const int digits = static_cast<int>(n < 7 ? n : 7);
                long long scale = 1;
                // Dividing by the scale cuts the fraction off without rounding: for fff the scale
                // is 10,000, and 1,234,567 ticks give 123. Runs longer than seven letters still
                // write seven digits.
                for (int k = digits; k < 7; ++k) scale *= 10;
                AppendPadded(out, fraction / scale, digits);
                break;
            }
            case 't':
                out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
                break;
            default:
                out.append(f.substr(i, n));
                break;
        }
        i += n;
    }
    return out;
}

std::string DateTime::ToString() const {
    const char* kind = m_kind == DateTimeKind::Utc ? " (UTC)" : m_kind == DateTimeKind::Local ? " (local)" : "";
    return ToString("yyyy-MM-dd HH:mm:ss.fffffff") + kind;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeKind kind) {
    std::vector<std::string_view> tokens = SplitBlanks(Trim(text));
    if (tokens.empty()) return std::nullopt;

    // A 'T' between date and time counts as a blank.
    if (const size_t t = tokens[0].find('T'); t != std::string_view::npos) {
        // Kept apart because tokens[0] is overwritten and the insertion moves the elements, while
        // the second half is still to be cut from the full token.
        const std::string_view whole = tokens[0];
        tokens[0] = whole.substr(0, t);
        tokens.insert(tokens.begin() + 1, whole.substr(t + 1));
        // A 'T' must have the time written directly after it; "2024-01-05T" and "2024-01-05T 3:04"
        // are both refused.
        if (tokens[1].empty()) return std::nullopt;
    }

    const auto date = ReadDate(tokens[0]);
    if (!date) return std::nullopt;

    Meridiem meridiem = Meridiem::None;
    std::optional<TimeFields> time;
    // The time and a separate mark may come in either order, each at most once. Bare marks are
    // tested before the check for a second time, so "3:04 PM" passes.
    for (size_t i = 1; i < tokens.size(); ++i) {
        std::string_view token = tokens[i];
        if (const Meridiem m = MarkOf(token); m != Meridiem::None) {
            if (meridiem != Meridiem::None) return std::nullopt;
            meridiem = m;
            continue;
        }
        if (time) return std::nullopt;
        if (const Meridiem m = TakeAttachedMark(token); m != Meridiem::None) {
            // A mark was already given on its own, as in "PM 3:04PM"; two marks fail even when
            // they agree.
            if (meridiem != Meridiem::None) return std::nullopt;
            meridiem = m;
        }
        time = ReadTime(token);
        if (!time) return std::nullopt;
    }
    // A mark needs a time to apply to. A date with neither is midnight.
    if (meridiem != Meridiem::None && !time) return std::nullopt;
    TimeFields t = time.value_or(TimeFields{});
    if (!ApplyMeridiem(t, meridiem)) return std::nullopt;
    // The range checks left open by the readers happen here, so February 30 or minute 99 ends as
    // no date.
    return TryCreate(date->year, date->month, date->day, t.hour, t.minute, t.second, t.fraction, kind);
}

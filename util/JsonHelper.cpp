/*
 * Parses the text of a JSON array with nlohmann::json and hands its objects, one by one, to a
 * callback that fills a record. ForEachElement owns the parsed document and wraps each element in
 * a Fields, whose call operators look a member up by name and convert it through the Read helpers.
 * A missing member leaves the target alone, while a present one of the wrong type throws. A Fields
 * points into that document, so it must not be kept after the callback returns.
 */
#include "util/JsonHelper.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

using nlohmann::json;

namespace {

// The header holds the object as void* and so needs no JSON include; the cast holds only for a
// pointer to a json.
const json& Object(const void* p) { return *static_cast<const json*>(p); }

// Being noreturn, it lets ReadInteger end without a return value.
[[noreturn]] void WrongType(const char* name, const char* wanted) {
    throw std::runtime_error(std::string("JSON member \"") + name + "\" must be " + wanted);
}

// A whole number in the range of I; a floating number is truncated toward zero first.
template <class I>
I ReadInteger(const char* name, const json& j) {
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each is compared in its own type. For an int, 3000000000 throws here rather than wrapping.
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
        } else {
            const auto s = j.get<int64_t>();
            if (s >= std::numeric_limits<I>::min() && s <= std::numeric_limits<I>::max()) return static_cast<I>(s);
        }
        WrongType(name, "an integer in range");
    }
    if (j.is_number_float()) {
        // 2.9 gives 2 and -2.9 gives -2. The upper bound below is written as minus the minimum, an
        // exact power of two, because the largest int64_t has no exact double.
        const double d = std::trunc(j.get<double>());
        // Compared as doubles before converting: an out-of-range conversion would be undefined.
        if (std::isfinite(d) && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d < -static_cast<double>(std::numeric_limits<I>::min()))
            return static_cast<I>(d);
        WrongType(name, "an integer in range");
    }
    WrongType(name, "a number");
}

template <class F>
F ReadFloating(const char* name, const json& j) {
    if (!j.is_number()) WrongType(name, "a number");
    return static_cast<F>(j.get<double>());
}

template <class V, class ReadOne>
void ReadList(const json& obj, const char* name, std::vector<V>& v, ReadOne one) {
    const auto it = obj.find(name);
    if (it == obj.end()) return;
    if (!it->is_array()) WrongType(name, "a list");
    // Built apart and moved in at the end, so an element of the wrong type leaves v as it was. An
    // empty array does replace v with an empty list.
    std::vector<V> out;
    for (const json& e : *it) out.push_back(one(name, e));
    v = std::move(out);
}

std::string ReadString(const char* name, const json& j) {
    if (!j.is_string()) WrongType(name, "a text");
    return j.get<std::string>();
}

}  // namespace

// `read` is pasted in as an expression over `name` and `it`, and runs only when the member exists.
// A member that is null counts as existing and therefore throws.
#define JSON_HELPER_FIELD(Type, read)                                      \
    void JsonHelper::Fields::operator()(const char* name, Type& v) const { \
        const json& obj = Object(m_object);                                \
        const auto it = obj.find(name);                                    \
        if (it != obj.end()) v = read;                                     \
    }

JSON_HELPER_FIELD(int, ReadInteger<int>(name, *it))
JSON_HELPER_FIELD(int64_t, ReadInteger<int64_t>(name, *it))
JSON_HELPER_FIELD(float, ReadFloating<float>(name, *it))
JSON_HELPER_FIELD(double, ReadFloating<double>(name, *it))
JSON_HELPER_FIELD(std::string, ReadString(name, *it))
JSON_HELPER_FIELD(bool, it->is_boolean() ? it->get<bool>() : (WrongType(name, "true or false"), false))
#undef JSON_HELPER_FIELD

void JsonHelper::Fields::operator()(const char* name, std::vector<std::string>& v) const {
    ReadList(Object(m_object), name, v, ReadString);
}

void JsonHelper::Fields::operator()(const char* name, std::vector<int>& v) const {
    ReadList(Object(m_object), name, v, ReadInteger<int>);
}

void JsonHelper::Fields::operator()(const char* name, std::vector<float>& v) const {
    ReadList(Object(m_object), name, v, ReadFloating<float>);
}

// True for a member whose value is null as well.
bool JsonHelper::Fields::Has(const char* name) const { return Object(m_object).contains(name); }

void JsonHelper::ForEachElement(std::string_view text, const std::function<void(Fields&)>& each) {
    const std::string wrapped = "{ \"list\": " + std::string(text) + "}";
    json doc;
    try {
        doc = json::parse(wrapped);
    } catch (const json::exception& e) {
        // json::exception does not derive from std::runtime_error, so it is converted to give
        // callers one type to catch.
        throw std::runtime_error(e.what());
    }
    const json& list = doc.at("list");
    if (!list.is_array()) throw std::runtime_error("JSON member \"list\" must be a list");
    // Elements are checked as they are reached, so those before a faulty one have already been
    // passed to `each`.
    for (const json& item : list) {
        if (!item.is_object()) throw std::runtime_error("JSON list elements must be objects");
        Fields fields(&item);
        each(fields);
    }
}

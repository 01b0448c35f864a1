#pragma once
// Reads a JSON array of objects into a list of records. The array is wrapped as the member "list"
// of an object and read by member name: a member the record lacks is ignored, a field without a
// member keeps its initial value, and a member of the wrong type fails the read like invalid
// JSON (std::runtime_error with the reader's message).
//
// A record names its fields once, next to its declaration, in a function found by lookup:
//
//   struct MessageListItem { std::string message; int priority = 0; };
//   inline void JsonFields(JsonHelper::Fields& f, MessageListItem& t) {
//       f("message", t.message);
//       f("priority", t.priority);
//   }
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
public:
    // The members of one JSON object, read into fields by name.
    class Fields {
    public:
        explicit Fields(const void* object) : m_object(object) {}
        // Integers take whole numbers (and floating ones, truncated toward zero) within their
        // range; floating fields take any number; texts take strings; booleans take true/false.
        void operator()(const char* name, int& v) const;
        void operator()(const char* name, int64_t& v) const;
        void operator()(const char* name, float& v) const;
        void operator()(const char* name, double& v) const;
        void operator()(const char* name, bool& v) const;
        void operator()(const char* name, std::string& v) const;
        void operator()(const char* name, std::vector<std::string>& v) const;
        void operator()(const char* name, std::vector<int>& v) const;
        void operator()(const char* name, std::vector<float>& v) const;
        // Whether the object has the member.
        bool Has(const char* name) const;

    private:
        const void* m_object;  // a nlohmann::json object
    };

    template <class T>
    struct Wrapper {
        std::vector<T> list;
    };

    // The list of T read from the text of a JSON array, in array order.
    template <class T>
    static std::vector<T> ListFromJson(std::string_view text) {
        Wrapper<T> w;
        ForEachElement(text, [&](Fields& f) {
            T item{};
            JsonFields(f, item);
            w.list.push_back(std::move(item));
        });
        return std::move(w.list);
    }

private:
    // Parses the wrapped text and calls `each` for every element of the array, in order.
    static void ForEachElement(std::string_view text, const std::function<void(Fields&)>& each);
};

#pragma once
// Class name to factory, filled by a registration line next to each class:
//   static const bool reg = engine::TypeRegistry<Base>::Register("Name", [] { return std::make_unique<Name>(); });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class Base>
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    static bool Register(const std::string& name, Factory f) {
        Table()[name] = std::move(f);
        return true;
    }
    // A new object of the named class, or null when no class has that name.
    static std::unique_ptr<Base> Create(const std::string& name) {
        auto it = Table().find(name);
        return it == Table().end() ? nullptr : it->second();
    }
    static bool Has(const std::string& name) { return Table().count(name) != 0; }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& [k, v] : Table()) out.push_back(k);
        return out;
    }

private:
    static std::map<std::string, Factory>& Table() {
        static std::map<std::string, Factory> table;
        return table;
    }
};

} // namespace engine

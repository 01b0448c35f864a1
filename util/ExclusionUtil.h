#pragma once
// Mutually exclusive on/off switches: a group of named switches, each a getter and a setter over
// a flag that lives elsewhere, kept such that at most one reads on.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ExclusionUtil {
public:
    // One switch.
    struct Item {
        std::function<void(bool)> setter;
        std::function<bool()> getter;
    };

    // One group. It holds no flag of its own: every answer comes from the getters.
    class Depo {
    public:
        // Registers a switch; throws std::invalid_argument for a name already registered.
        void Add(const std::string& name, std::function<bool()> getter, std::function<void(bool)> setter);
        // Switches every registered switch off, in registration order.
        void Reset();
        // true: all off, then the named one on; false: only the named one off. Throws
        // std::out_of_range for a name never registered (after the Reset, with true).
        void set(const std::string& name, bool on);
        // The named switch's getter; false for a name never registered.
        bool get(const std::string& name) const;
        // Keeps only the last switch (in registration order) that reads on; nothing changes when
        // none does.
        void Normalize();

        // The registered switches, in registration order.
        std::vector<std::pair<std::string, Item>> m_dic;

    private:
        const Item* Find(const std::string& name) const;
    };
};

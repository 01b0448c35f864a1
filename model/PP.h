#pragma once
// The record of one hamster. Its values live in the key store, so a record is a view onto it.
#include <string>

class PP {
public:
    // The record of the hamster being raised; null before a record exists.
    static inline PP* current = nullptr;

    // The hamster's name; empty when none is stored.
    std::string name() const;
    void set_name(const std::string& v);

    // The key-store entry of the name.
    static constexpr const char* kNameKey = "{257478FC-688C-46B7-9C32-62A46CACDF88}";
};

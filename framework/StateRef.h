#pragma once
// A state reference: one state member function bound to one machine object. Two references are
// equal exactly when they name the same member of the same object; the name is kept for traces.
#include <type_traits>

template <class Owner>
struct StateRef {
    using Fn = void (Owner::*)(bool);

    Owner* owner = nullptr;
    Fn fn = nullptr;
    const char* name = "";

    explicit operator bool() const { return owner != nullptr && fn != nullptr; }
    bool operator==(const StateRef& o) const { return owner == o.owner && fn == o.fn; }
    void operator()(bool bFirst) const { (owner->*fn)(bFirst); }
};

template <class Derived>
StateRef<typename Derived::StateOwner> MakeStateRef(Derived* self, void (Derived::*fn)(bool), const char* name) {
    using Owner = typename Derived::StateOwner;
    return {static_cast<Owner*>(self), static_cast<void (Owner::*)(bool)>(fn), name};
}

// ST(S_START): the reference to this object's state S_START.
#define ST(fn) MakeStateRef(this, &std::remove_cvref_t<decltype(*this)>::fn, #fn)

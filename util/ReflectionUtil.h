#pragma once
// Members by name: copying between types, reading and writing one member, and dumping objects as
// text. C++ has no run-time reflection, so a type takes part once it is registered:
//
//   ReflectionUtil::Register<Cfg>("Cfg").Field("speed", &Cfg::speed).StaticField("count", &Cfg::count);
//
// Member values travel as std::any holding the member's own type; a write of a value of another
// type fails, and the copy operations skip it.
#include <any>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "util/EnumUtil.h"

class ReflectionUtil {
public:
    enum class MemberKind { Field, Property, Method, Constructor };

    struct Member {
        std::string name;
        MemberKind kind = MemberKind::Field;
        bool isStatic = false;
        std::function<std::any(const void* obj)> get;                                  // empty: cannot be read
        std::function<void(void* obj, const std::any&)> set;                           // empty: cannot be written
        std::function<std::any(void* obj, const std::vector<std::any>& args)> invoke;  // methods
    };

    struct Type {
        std::string name;
        const Type* base = nullptr;
        std::vector<Member> declared;  // in registration order

        // The members declared by the type, then (unless declaredOnly) those of its bases.
        std::vector<const Member*> Members(bool declaredOnly) const;
        const Member* FindDeclared(const std::string& name) const;
    };

    template <class T>
    class Builder;

    // Registers T (again: replaces its members) and returns the builder that adds them.
    template <class T>
    static Builder<T> Register(const std::string& name);
    // The registered type of T, or null.
    template <class T>
    static const Type* TypeOf() {
        auto it = Types().find(std::type_index(typeid(T)));
        return it == Types().end() ? nullptr : it->second.get();
    }

    // For each field and property declared by the source type, the destination type's declared
    // member of the same name receives the source member's value. Members that cannot be read or
    // written (an instance member without an object included) are skipped silently.
    static void Copy(const Type& src_t, const void* src, const Type& dst_t, void* dst);
    // The object's members to the same-named static members of the destination type.
    template <class T>
    static void Copy(const T& src, const Type& dst_t) {
        if (const Type* t = TypeOf<T>()) Copy(*t, &src, dst_t, nullptr);
    }
    // The source type's static members to the same-named members of the object.
    template <class T>
    static void Copy(const Type& src_t, T& dst) {
        if (const Type* t = TypeOf<T>()) Copy(src_t, nullptr, *t, &dst);
    }

    // A field's or property's value; throws std::invalid_argument for another kind of member and
    // std::runtime_error when it cannot be read.
    static std::any GetValue(const Member& member, const void* obj);
    // Sets a field or property; throws as GetValue, and std::bad_any_cast for a value of another type.
    static void SetValue(const Member& member, const std::any& value, void* obj);

    // The dump text: "-null-" for an absent value, the text form of numbers, booleans, characters,
    // texts and enumeration values, "[" elements each followed by "," "]" for lists, and
    // "{" name "=" value "," ... "}" for registered objects ("unknown" for other objects). Values
    // nested deeper than `depth` show their text form instead.
    static std::string Dump(const std::any& obj, bool bDeclaredOnly, int depth);
    template <class T>
    static std::string Dump(const T& obj, bool bDeclaredOnly, int depth) {
        RegisterValue<T>();
        // Objects travel by address (no copy); numbers, texts and lists by value.
        if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string> && !IsList<T>) {
            return Dump(std::any(&obj), bDeclaredOnly, depth);
        } else {
            return Dump(std::any(obj), bDeclaredOnly, depth);
        }
    }

    // The type's methods (its bases' included) whose names begin with the prefix.
    static std::vector<const Member*> GetAllMethodStartWith(const Type& type, const std::string& prefix);

    // How Dump sees values of one C++ type.
    struct ValueKind {
        enum class Form { Text, List, Object } form = Form::Text;
        std::function<std::string(const std::any&)> text;                // the ordinary text form
        std::function<std::vector<std::any>(const std::any&)> elements;  // lists
        std::function<const void*(const std::any&)> address;             // objects; null when absent
        std::type_index object = std::type_index(typeid(void));          // objects: the registered type
    };
    // Teaches Dump the values of U (numbers, texts and enumerations, std::vector of them, registered
    // objects and pointers to them). Members register their own types.
    template <class U>
    static void RegisterValue();

private:
    template <class U>
    static constexpr bool IsList = !std::is_same_v<U, std::string> && requires(const U& u) {
        u.begin();
        u.end();
        typename U::value_type;
    };
    static std::map<std::type_index, std::unique_ptr<Type>>& Types();
    static std::map<std::type_index, ValueKind>& Kinds();
    static std::string DumpValue(const std::any& v, bool declaredOnly, int depth, int& nesting);
    static std::string TextForm(const std::any& v);
    template <class U>
    static std::string NumberText(U v);
};

template <class T>
class ReflectionUtil::Builder {
public:
    explicit Builder(Type& t) : m_type(t) {}

    template <class U>
    Builder& Field(const std::string& name, U T::*ptr) {
        RegisterValue<U>();
        Member m{name, MemberKind::Field, false, {}, {}, {}};
        m.get = [ptr](const void* o) { return std::any(static_cast<const T*>(o)->*ptr); };
        if constexpr (std::is_copy_assignable_v<U>)
            m.set = [ptr](void* o, const std::any& v) { static_cast<T*>(o)->*ptr = std::any_cast<const U&>(v); };
        return Add(std::move(m));
    }
    template <class U>
    Builder& StaticField(const std::string& name, U* ptr) {
        RegisterValue<U>();
        Member m{name, MemberKind::Field, true, {}, {}, {}};
        m.get = [ptr](const void*) { return std::any(*ptr); };
        if constexpr (std::is_copy_assignable_v<U>)
            m.set = [ptr](void*, const std::any& v) { *ptr = std::any_cast<const U&>(v); };
        return Add(std::move(m));
    }
    // A property read through getter(const T&) -> U and, when given, written through setter(T&, U).
    template <class U>
    Builder& Property(const std::string& name, std::function<U(const T&)> getter,
                      std::function<void(T&, const U&)> setter = {}) {
        RegisterValue<U>();
        Member m{name, MemberKind::Property, false, {}, {}, {}};
        if (getter) m.get = [getter](const void* o) { return std::any(getter(*static_cast<const T*>(o))); };
        if (setter)
            m.set = [setter](void* o, const std::any& v) { setter(*static_cast<T*>(o), std::any_cast<const U&>(v)); };
        return Add(std::move(m));
    }
    template <class U>
    Builder& StaticProperty(const std::string& name, std::function<U()> getter,
                            std::function<void(const U&)> setter = {}) {
        RegisterValue<U>();
        Member m{name, MemberKind::Property, true, {}, {}, {}};
        if (getter) m.get = [getter](const void*) { return std::any(getter()); };
        if (setter) m.set = [setter](void*, const std::any& v) { setter(std::any_cast<const U&>(v)); };
        return Add(std::move(m));
    }
    // A method taking no arguments (its result, if any, is returned as the invocation's value).
    template <class R>
    Builder& Method(const std::string& name, R (T::*fn)()) {
        Member m{name, MemberKind::Method, false, {}, {}, {}};
        m.invoke = [fn](void* o, const std::vector<std::any>&) -> std::any {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T*>(o)->*fn)();
                return {};
            } else {
                return std::any((static_cast<T*>(o)->*fn)());
            }
        };
        return Add(std::move(m));
    }
    template <class B>
    Builder& Base() {
        m_type.base = TypeOf<B>();
        return *this;
    }

private:
    Builder& Add(Member m) {
        m_type.declared.push_back(std::move(m));
        return *this;
    }
    Type& m_type;
};

template <class T>
ReflectionUtil::Builder<T> ReflectionUtil::Register(const std::string& name) {
    // The Type object is kept: derived types hold it as their base.
    auto& slot = Types()[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Type>();
    slot->name = name;
    slot->base = nullptr;
    slot->declared.clear();
    RegisterValue<T>();
    return Builder<T>(*slot);
}

template <class U>
std::string ReflectionUtil::NumberText(U v) {
    if constexpr (std::is_same_v<U, bool>)
        return v ? "True" : "False";
    else if constexpr (std::is_same_v<U, char>)
        return std::string(1, v);
    else if constexpr (std::is_floating_point_v<U>) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    } else
        return std::to_string(v);
}

template <class U>
void ReflectionUtil::RegisterValue() {
    const std::type_index key(typeid(U));
    if (Kinds().count(key)) return;
    ValueKind k;
    if constexpr (std::is_arithmetic_v<U>) {
        k.text = [](const std::any& a) { return NumberText(std::any_cast<const U&>(a)); };
    } else if constexpr (std::is_same_v<U, std::string>) {
        k.text = [](const std::any& a) { return std::any_cast<const std::string&>(a); };
    } else if constexpr (std::is_enum_v<U>) {
        k.text = [](const std::any& a) {
            const U v = std::any_cast<const U&>(a);
            if constexpr (NamedEnum<U>)
                return EnumUtil::ToString(v);
            else
                return std::to_string(static_cast<long long>(v));
        };
    } else if constexpr (IsList<U>) {
        using V = typename U::value_type;
        Kinds()[key] = ValueKind{};  // before the element type: a type may hold a list of itself
        RegisterValue<V>();
        k.form = ValueKind::Form::List;
        k.text = [](const std::any&) { return std::string("List"); };
        k.elements = [](const std::any& a) {
            std::vector<std::any> out;
            for (const V& e : std::any_cast<const U&>(a)) out.emplace_back(e);
            return out;
        };
    } else if constexpr (std::is_pointer_v<U> && std::is_class_v<std::remove_cv_t<std::remove_pointer_t<U>>>) {
        using V = std::remove_cv_t<std::remove_pointer_t<U>>;
        Kinds()[key] = ValueKind{};
        RegisterValue<V>();
        RegisterValue<const V*>();
        k.form = ValueKind::Form::Object;
        k.object = std::type_index(typeid(V));
        k.address = [](const std::any& a) -> const void* { return std::any_cast<U>(a); };
        k.text = [](const std::any&) { return std::string(); };
    } else if constexpr (std::is_class_v<U>) {
        k.form = ValueKind::Form::Object;
        k.object = key;
        k.address = [](const std::any& a) -> const void* { return &std::any_cast<const U&>(a); };
        k.text = [](const std::any&) { return std::string(); };
        Kinds()[key] = k;
        RegisterValue<const U*>();
        return;
    }
    Kinds()[key] = k;
}

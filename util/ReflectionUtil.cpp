/*
 * Keeps two process-wide tables, one of registered types with their members and one telling how
 * each C++ value type is shown, and works on objects through them. Copying and single-member
 * access call the getters and setters stored in a member, passing values as std::any. Dumping
 * looks up the kind of a value, then walks list elements or object members recursively until the
 * depth is used up. Types have to be registered before they can be found here.
 */
#include "util/ReflectionUtil.h"

#include <stdexcept>

namespace {

bool IsData(const ReflectionUtil::Member& m) {
    return m.kind == ReflectionUtil::MemberKind::Field || m.kind == ReflectionUtil::MemberKind::Property;
}

}  // namespace

// A local static is built on first call, so registrations that run during static initialisation of
// other files find a ready map. Each Type sits behind its own pointer and keeps its address while
// the map grows.
std::map<std::type_index, std::unique_ptr<ReflectionUtil::Type>>& ReflectionUtil::Types() {
    static std::map<std::type_index, std::unique_ptr<Type>> types;
    return types;
}

std::map<std::type_index, ReflectionUtil::ValueKind>& ReflectionUtil::Kinds() {
    static std::map<std::type_index, ValueKind> kinds;
    return kinds;
}

// Walks from the type up its base chain, so a derived member comes before a base member of the
// same name and both are listed. The pointers refer into the declared vectors; adding members or
// registering the type again invalidates them.
std::vector<const ReflectionUtil::Member*> ReflectionUtil::Type::Members(bool declaredOnly) const {
    std::vector<const Member*> out;
    for (const Type* t = this; t; t = declaredOnly ? nullptr : t->base)
        for (const Member& m : t->declared) out.push_back(&m);
    return out;
}

const ReflectionUtil::Member* ReflectionUtil::Type::FindDeclared(const std::string& name) const {
    for (const Member& m : declared)
        if (m.name == name) return &m;
    return nullptr;
}

// Looks at declared members alone on both sides, so inherited ones are not copied. Each member is
// handled separately, and a failure leaves the members already copied in place.
void ReflectionUtil::Copy(const Type& src_t, const void* src, const Type& dst_t, void* dst) {
    for (const Member& m : src_t.declared) {
        if (!IsData(m) || !m.get || (!m.isStatic && !src)) continue;
        const Member* d = dst_t.FindDeclared(m.name);
        if (!d || !IsData(*d) || !d->set || (!d->isStatic && !dst)) continue;
        try {
            // No conversion takes place: an int value does not fill a float member of the same
            // name, because the setter's any_cast throws.
            d->set(dst, m.get(src));
        } catch (const std::exception&) {
            // A member that cannot be copied (another type, a failing accessor) is left as it is.
        }
    }
}

std::any ReflectionUtil::GetValue(const Member& member, const void* obj) {
    if (!IsData(member)) throw std::invalid_argument("'" + member.name + "' is neither a field nor a property.");
    // Tested first because calling an empty std::function would throw std::bad_function_call
    // without naming the member. Exceptions from the accessor itself pass through to the caller,
    // unlike in Copy.
    if (!member.get) throw std::runtime_error("'" + member.name + "' cannot be read.");
    if (!member.isStatic && !obj) throw std::runtime_error("'" + member.name + "' needs an object.");
    return member.get(obj);
}

void ReflectionUtil::SetValue(const Member& member, const std::any& value, void* obj) {
    if (!IsData(member)) throw std::invalid_argument("'" + member.name + "' is neither a field nor a property.");
    if (!member.set) throw std::runtime_error("'" + member.name + "' cannot be written.");
    if (!member.isStatic && !obj) throw std::runtime_error("'" + member.name + "' needs an object.");
    member.set(obj, value);
}

std::vector<const ReflectionUtil::Member*> ReflectionUtil::GetAllMethodStartWith(const Type& type,
                                                                                 const std::string& prefix) {
    std::vector<const Member*> out;
    // A name shorter than the prefix compares unequal, and an empty prefix accepts every method.
    for (const Member* m : type.Members(false))
        if (m->kind == MemberKind::Method && m->name.compare(0, prefix.size(), prefix) == 0) out.push_back(m);
    return out;
}

namespace {

const ReflectionUtil::ValueKind* KindOf(const std::map<std::type_index, ReflectionUtil::ValueKind>& kinds,
                                        const std::any& v) {
    auto it = kinds.find(std::type_index(v.type()));
    return it == kinds.end() ? nullptr : &it->second;
}

// Absent means an empty std::any or an object kind whose address is null, such as a null pointer.
// Callers test this before the missing kind, since an empty std::any has no kind either and would
// otherwise show as unknown.
bool IsAbsent(const ReflectionUtil::ValueKind* k, const std::any& v) {
    if (!v.has_value()) return true;
    return k && k->form == ReflectionUtil::ValueKind::Form::Object && k->address && !k->address(v);
}

}  // namespace

// The short form used once the depth is spent: an object gives just its registered name and a list
// a fixed word, so nothing recurses from here.
std::string ReflectionUtil::TextForm(const std::any& v) {
    const ValueKind* k = KindOf(Kinds(), v);
    if (IsAbsent(k, v)) return "-null-";
    if (!k) return "unknown";
    if (k->form == ValueKind::Form::Object) {
        auto it = Types().find(k->object);
        return it == Types().end() ? "unknown" : it->second->name;
    }
    return k->text ? k->text(v) : "unknown";
}

std::string ReflectionUtil::Dump(const std::any& obj, bool bDeclaredOnly, int depth) {
    // Starts at -1 so that the outermost value is level 0 once DumpValue has counted itself. With
    // depth 0 its members already take the short form; with depth 1 they are expanded and their
    // own members are short.
    int nesting = -1;
    return DumpValue(obj, bDeclaredOnly, depth, nesting);
}

std::string ReflectionUtil::DumpValue(const std::any& v, bool declaredOnly, int depth, int& nesting) {
    const ValueKind* k = KindOf(Kinds(), v);
    if (IsAbsent(k, v)) return "-null-";
    // Counts the level down again on every return and on exceptions, so siblings are dumped at the
    // same level.
    struct Level {
        int& n;
        explicit Level(int& c) : n(c) { ++n; }
        ~Level() { --n; }
    } level(nesting);
    // Runs while this value's level is counted. The depth test is also what ends the recursion
    // when objects point to each other in a circle.
    auto child = [&](const std::any& e) {
        return nesting < depth ? DumpValue(e, declaredOnly, depth, nesting) : TextForm(e);
    };
    if (!k) return "unknown";
    switch (k->form) {
        case ValueKind::Form::Text:
            return k->text ? k->text(v) : "unknown";
        case ValueKind::Form::List: {
            std::string out = "[";
            // The comma follows every element, the last included: 1 and 2 give "[1,2,]".
            for (const std::any& e : k->elements(v)) out += child(e) + ",";
            return out + "]";
        }
        case ValueKind::Form::Object: {
            auto it = Types().find(k->object);
            if (it == Types().end()) return "unknown";
            // The address may lie inside v itself when the object is held by value, so it is used
            // only while v lives.
            const void* addr = k->address(v);
            std::string out = "{";
            for (const Member* m : it->second->Members(declaredOnly)) {
                if (!IsData(*m) || !m->get) continue;
                std::any value;
                try {
                    value = m->get(addr);
                } catch (const std::exception&) {
                    continue;  // a member whose value cannot be read is left out
                }
                out += m->name + "=" + child(value) + ",";
            }
            return out + "}";
        }
    }
    return "unknown";
}

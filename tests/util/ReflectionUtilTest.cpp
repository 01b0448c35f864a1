/*
 * Checks a reflection layer in which types list their members by hand. Register stores names with
 * member pointers, and Dump, Copy, GetValue, SetValue and the search by prefix work from those
 * entries. The tests share the registered types and the statics of Settings, so each begins with
 * RegisterAll and can run alone or after the others.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "util/ReflectionUtil.h"

namespace {

struct Inner {
    int n = 1;
};

// Holds one member of each kind that Dump writes differently: plain values, an enum, a list, a
// nested object and a null pointer. The methods are there for the prefix search.
struct Sample {
    int count = 3;
    std::string label = "hi";
    bool on = true;
    Lang lang = Lang::TC;
    std::vector<int> list{1, 2};
    Inner inner;
    Inner* missing = nullptr;
    void S_START() {}
    void S_END() {}
    void Other() {}
};

struct Derived : Sample {
    float extra = 0.5f;
};

// A type whose members copy to and from the statics of another.
struct Settings {
    static inline int count = 0;
    static inline std::string label;
    // Left out of RegisterAll. The copy test registers it under the name "count", so that a double
    // meets an int.
    static inline double label_wrong_type = 0;
};

// Shares two names with Settings; only_here has no partner there and must survive a copy.
struct Copied {
    int count = 0;
    std::string label;
    std::string only_here = "kept";
};

// Registering a type again has to replace its former members, not add to them. Otherwise repeated
// calls would double the entries in a dump, and the altered Settings of the copy test would
// linger.
void RegisterAll() {
    ReflectionUtil::Register<Inner>("Inner").Field("n", &Inner::n);
    ReflectionUtil::Register<Sample>("Sample")
        .Field("count", &Sample::count)
        .Field("label", &Sample::label)
        .Field("on", &Sample::on)
        .Field("lang", &Sample::lang)
        .Field("list", &Sample::list)
        .Field("inner", &Sample::inner)
        .Field("missing", &Sample::missing)
        .Method("S_START", &Sample::S_START)
        .Method("S_END", &Sample::S_END)
        .Method("Other", &Sample::Other);
    // Base links the type to Sample, through which the inherited members are found.
    ReflectionUtil::Register<Derived>("Derived").Base<Sample>().Field("extra", &Derived::extra);
    ReflectionUtil::Register<Settings>("Settings")
        .StaticField("count", &Settings::count)
        .StaticField("label", &Settings::label);
    ReflectionUtil::Register<Copied>("Copied")
        .Field("count", &Copied::count)
        .Field("label", &Copied::label)
        .Field("only_here", &Copied::only_here);
}

}  // namespace

TEST(ReflectionUtil, DumpOpensObjectsToTheGivenDepth) {
    RegisterAll();
    const Sample s;
    EXPECT_EQ(ReflectionUtil::Dump(std::any(), false, 3), "-null-");
    // At depth 0 the outer object is opened, but a nested list or object shows just its type name.
    // One level more writes them out, and a comma follows the last item too.
    EXPECT_EQ(ReflectionUtil::Dump(s, false, 0),
              "{count=3,label=hi,on=True,lang=TC,list=List,inner=Inner,missing=-null-,}");
    EXPECT_EQ(ReflectionUtil::Dump(s, false, 1),
              "{count=3,label=hi,on=True,lang=TC,list=[1,2,],inner={n=1,},missing=-null-,}");
    EXPECT_EQ(ReflectionUtil::Dump(42, false, 0), "42");
    // A list passed as the value itself is opened even at depth 0.
    EXPECT_EQ(ReflectionUtil::Dump(std::vector<std::string>{"a", "b"}, false, 0), "[a,b,]");
}

TEST(ReflectionUtil, DeclaredOnlyLeavesOutInheritedMembers) {
    RegisterAll();
    const Derived d;
    EXPECT_EQ(ReflectionUtil::Dump(d, true, 0), "{extra=0.5,}");
    // A type's own members come before the inherited ones; 18 characters reach exactly to the end
    // of "count=3".
    EXPECT_EQ(ReflectionUtil::Dump(d, false, 0).substr(0, 18), "{extra=0.5,count=3");
    struct Unregistered {};
    EXPECT_EQ(ReflectionUtil::Dump(Unregistered{}, false, 0), "unknown");
}

TEST(ReflectionUtil, CopyByNameSkipsWhatCannotBeCopied) {
    RegisterAll();
    Copied src;
    src.count = 9;
    src.label = "copied";
    // Statics need no object, so the type stands in as the target, and further down as the source.
    ReflectionUtil::Copy(src, *ReflectionUtil::TypeOf<Settings>());
    EXPECT_EQ(Settings::count, 9);
    EXPECT_EQ(Settings::label, "copied");

    Settings::count = 4;
    Copied dst;
    ReflectionUtil::Copy(*ReflectionUtil::TypeOf<Settings>(), dst);
    EXPECT_EQ(dst.count, 4);
    EXPECT_EQ(dst.only_here, "kept");

    // A same-named member of another type is skipped, the others still copy.
    ReflectionUtil::Register<Settings>("Settings")
        .StaticField("count", &Settings::label_wrong_type)
        .StaticField("label", &Settings::label);
    // A new value, so that the check below proves the copy went on after the mismatched count.
    src.label = "again";
    ReflectionUtil::Copy(src, *ReflectionUtil::TypeOf<Settings>());
    EXPECT_EQ(Settings::label, "again");
    // The int 9 is not converted to a double; the member keeps its start value.
    EXPECT_EQ(Settings::label_wrong_type, 0.0);
}

TEST(ReflectionUtil, GetAndSetOneMember) {
    RegisterAll();
    Sample s;
    const ReflectionUtil::Type& t = *ReflectionUtil::TypeOf<Sample>();
    const ReflectionUtil::Member& count = *t.FindDeclared("count");
    EXPECT_EQ(std::any_cast<int>(ReflectionUtil::GetValue(count, &s)), 3);
    ReflectionUtil::SetValue(count, std::any(8), &s);
    EXPECT_EQ(s.count, 8);
    // The stored type must match exactly: a string is not converted for an int member.
    EXPECT_THROW(ReflectionUtil::SetValue(count, std::any(std::string("x")), &s), std::bad_any_cast);
    EXPECT_THROW(ReflectionUtil::GetValue(*t.FindDeclared("S_START"), &s), std::invalid_argument);
    // A non-static member cannot be read without an object, which is reported by an exception
    // rather than a null access.
    EXPECT_THROW(ReflectionUtil::GetValue(count, nullptr), std::runtime_error);
}

TEST(ReflectionUtil, MethodsByPrefix) {
    RegisterAll();
    std::vector<std::string> names;
    // Derived registers no methods itself, so both results come from Sample, in the order they
    // were registered.
    for (const auto* m : ReflectionUtil::GetAllMethodStartWith(*ReflectionUtil::TypeOf<Derived>(), "S_"))
        names.push_back(m->name);
    EXPECT_EQ(names, (std::vector<std::string>{"S_START", "S_END"}));
}

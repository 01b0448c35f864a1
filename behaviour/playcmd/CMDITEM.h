/*
 * Holds one script line as its number and its tokens, and gives access to them by position. The
 * accessors that take an index turn a missing token into null, UNKNOWN, an empty optional or
 * kAbsent; the numbered ones are shorthands for positions 0 to 6. The interpreter can therefore
 * read operands without checking the length of the line first.
 */
#pragma once
// One command of a motion script: the tokens of one line, without its BEGIN.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/playcmd/WITEM.h"

namespace playcmd {

struct CMDITEM {
    // The absent value of the n accessors.
    static constexpr std::int32_t kAbsent = INT_MIN;

    // Comes from the line's BEGIN token and names the line in error reports.
    std::int32_t linenum = 0;
    // Pointers from p point into this vector, so they hold only while it is unchanged.
    std::vector<WITEM> param;

    // Positional accessors; a position beyond the end counts as absent.
    const WITEM* p(int i) const;
    WORDID id(int i) const;
    const std::optional<std::string>& s(int i) const;
    // An upper-case copy built at each call, for names that are matched without regard to case.
    std::optional<std::string> S(int i) const;
    // Gives num whatever the token's id, so a word or variable cut by the word analyser reads as
    // 0; kAbsent stands for a missing token.
    std::int32_t n(int i) const;

    const WITEM* p0() const { return p(0); }
    const WITEM* p1() const { return p(1); }
    const WITEM* p2() const { return p(2); }
    const WITEM* p3() const { return p(3); }
    const WITEM* p4() const { return p(4); }
    const WITEM* p5() const { return p(5); }
    const WITEM* p6() const { return p(6); }
    WORDID id0() const { return id(0); }
    WORDID id1() const { return id(1); }
    WORDID id2() const { return id(2); }
    WORDID id3() const { return id(3); }
    WORDID id4() const { return id(4); }
    WORDID id5() const { return id(5); }
    WORDID id6() const { return id(6); }
    const std::optional<std::string>& s0() const { return s(0); }
    const std::optional<std::string>& s1() const { return s(1); }
    const std::optional<std::string>& s2() const { return s(2); }
    const std::optional<std::string>& s3() const { return s(3); }
    const std::optional<std::string>& s4() const { return s(4); }
    const std::optional<std::string>& s5() const { return s(5); }
    const std::optional<std::string>& s6() const { return s(6); }
    std::optional<std::string> S0() const { return S(0); }
    std::optional<std::string> S1() const { return S(1); }
    std::optional<std::string> S2() const { return S(2); }
    std::optional<std::string> S3() const { return S(3); }
    std::optional<std::string> S4() const { return S(4); }
    std::optional<std::string> S5() const { return S(5); }
    std::optional<std::string> S6() const { return S(6); }
    std::int32_t n0() const { return n(0); }
    std::int32_t n1() const { return n(1); }
    std::int32_t n2() const { return n(2); }
    std::int32_t n3() const { return n(3); }
    std::int32_t n4() const { return n(4); }
    std::int32_t n5() const { return n(5); }
    std::int32_t n6() const { return n(6); }
};

}  // namespace playcmd

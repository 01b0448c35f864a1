/*
 * Checks the VectorUtil helpers against values worked out by hand. The tests share no state and
 * need no fixture, so they can run in any order. Exact comparison is used where the floats come
 * out exactly, and a tolerance where rounding can enter. The later tests fix the results for
 * awkward input such as short arrays, reversed ranges, repeated points and NaN.
 */
#include <cmath>
#include <optional>
#include <vector>

#include "tests/support/TestWorld.h"
#include "util/VectorUtil.h"

using engine::Vec2;
using engine::Vec3;

TEST(VectorUtil, ReplacingZeroingNegatingAndAddingComponents) {
    const Vec3 p(1, 2, 3);
    struct Case {
        Vec3 got;
        Vec3 want;
    };
    // The components of p all differ, so a helper that writes the wrong axis shows up:
    // Affect_XZ(p, 7, 8) must leave the 2 in the middle and give (7, 2, 8).
    const Case cases[] = {
        {VectorUtil::Set_X(p, 5), {5, 2, 3}},
        {VectorUtil::Set_Y(p, 5), {1, 5, 3}},
        {VectorUtil::Set_Z(p, 5), {1, 2, 5}},
        {VectorUtil::Affect_X(p, 5), {5, 2, 3}},
        {VectorUtil::Affect_Y(p, 5), {1, 5, 3}},
        {VectorUtil::Affect_Z(p, 5), {1, 2, 5}},
        {VectorUtil::Affect_XY(p, 7, 8), {7, 8, 3}},
        {VectorUtil::Affect_YZ(p, 7, 8), {1, 7, 8}},
        {VectorUtil::Affect_XZ(p, 7, 8), {7, 2, 8}},
        {VectorUtil::Zero_X(p), {0, 2, 3}},
        {VectorUtil::Zero_Y(p), {1, 0, 3}},
        {VectorUtil::Zero_Z(p), {1, 2, 0}},
        {VectorUtil::Zero_XY(p), {0, 0, 3}},
        {VectorUtil::Zero_XZ(p), {0, 2, 0}},
        {VectorUtil::Zero_YZ(p), {1, 0, 0}},
        {VectorUtil::Minus_X(p), {-1, 2, 3}},
        {VectorUtil::Minus_Y(p), {1, -2, 3}},
        {VectorUtil::Minus_Z(p), {1, 2, -3}},
        {VectorUtil::Minus_YZ(p), {1, -2, -3}},
        {VectorUtil::Add(p, 1), {2, 3, 4}},
        {VectorUtil::Add_X(p, 1), {2, 2, 3}},
        {VectorUtil::Add_Y(p, 1), {1, 3, 3}},
        {VectorUtil::Add_Z(p, 1), {1, 2, 4}},
        {VectorUtil::Add_XZ(p, 1, -1), {2, 2, 2}},
        {VectorUtil::Scale(p, Vec3(2, 0, -1)), {2, 0, -3}},
        {VectorUtil::Scale(p, 2, 3, 4), {2, 6, 12}},
        {VectorUtil::Abs(Vec3(-1, 0, -3)), {1, 0, 3}},
        {VectorUtil::Replace_XY(p), {2, 1, 3}},
        {VectorUtil::ToVector3(Vec2(4, 5)), {4, 5, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    EXPECT_EQ(VectorUtil::Vector2_XZ(p), Vec2(1, 3));
    EXPECT_EQ(VectorUtil::ToFloat3(p), (std::vector<float>{1, 2, 3}));
}

TEST(VectorUtil, ClampLeavesComponentsWhoseRangeIsEmptyOrReversed) {
    // On z the minimum 10 lies above the maximum 0, so the 5 stays; plain clamping would move it
    // to one of the bounds. On x the range 0 to 1 brings 5 down to 1.
    EXPECT_EQ(VectorUtil::Clamp(Vec3(5, 5, 5), Vec3(0, 0, 10), Vec3(1, 10, 0)), Vec3(1, 5, 5));
    EXPECT_EQ(VectorUtil::Clamp(Vec3(-5, 5, 2), Vec3(0, 0, 2), Vec3(1, 1, 2)), Vec3(0, 1, 2));
}

TEST(VectorUtil, FloatArraysNeedThreeElements) {
    // Too few elements give the zero vector, not a partly filled (1, 2, 0).
    EXPECT_EQ(VectorUtil::ToVector3(std::vector<float>{1, 2}), Vec3(0));
    EXPECT_EQ(VectorUtil::ToVector3(std::vector<float>{1, 2, 3, 4}), Vec3(1, 2, 3));
    EXPECT_EQ(VectorUtil::ToVector3(std::optional<std::vector<float>>()), Vec3(0));
}

TEST(VectorUtil, EqualityWithinATolerance) {
    EXPECT_TRUE(VectorUtil::IsEqual(Vec3(1, 2, 3), Vec3(1, 2, 3), 0));
    EXPECT_FALSE(VectorUtil::IsEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f), 0));
    // The difference is about 0.14 long but only about 0.1 on each axis, so the tolerance applies
    // per component.
    EXPECT_TRUE(VectorUtil::IsEqual(Vec3(1, 2, 3), Vec3(1.1f, 1.9f, 3), 0.11f));
    // NaN compares unequal even to itself, so no tolerance makes these equal.
    EXPECT_FALSE(VectorUtil::IsEqual(Vec3(NAN, 0, 0), Vec3(NAN, 0, 0), 1));
}

TEST(VectorUtil, CatmullRomPassesThroughItsMiddlePoints) {
    const Vec3 p0(-1, 0, 0), p1(0, 0, 0), p2(1, 1, 0), p3(2, 1, 5);
    EXPECT_EQ(VectorUtil::CutmullRomSpline(p0, p1, p2, p3, 0), p1);
    const Vec3 end = VectorUtil::CutmullRomSpline(p0, p1, p2, p3, 1);
    EXPECT_NEAR(glm::length(end - p2), 0, 1e-5f);
    // Evenly spaced collinear points give the straight line.
    const Vec3 mid = VectorUtil::CutmullRomSpline({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f);
    EXPECT_NEAR(mid.x, 1.5f, 1e-6f);
}

TEST(VectorUtil, PolylineLengthSkipsRepeatedPoints) {
    // The parts are 5, 0 and 12, which add up to 17.
    EXPECT_FLOAT_EQ(VectorUtil::GetLength({{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {3, 4, 12}}), 17.0f);
    EXPECT_EQ(VectorUtil::GetLength({{1, 1, 1}}), 0.0f);
    EXPECT_EQ(VectorUtil::GetLength({}), 0.0f);
    // A step as short as 1e-6 counts as a repeated point and adds nothing.
    EXPECT_EQ(VectorUtil::GetLength({{0, 0, 0}, {0, 0, 1e-6f}}), 0.0f);
}

TEST(VectorUtil, DistanceFromALine) {
    EXPECT_FLOAT_EQ(VectorUtil::GetLengthPointFromLine({0, 5, 0}, {-1, 0, 0}, {4, 0, 0}), 5.0f);
    // The point lies beyond both ends, yet the distance is 0 and not 6: the line has no ends.
    EXPECT_FLOAT_EQ(VectorUtil::GetLengthPointFromLine({10, 0, 0}, {-1, 0, 0}, {4, 0, 0}), 0.0f);
    // Two equal points give no direction, and the result is NaN.
    EXPECT_TRUE(std::isnan(VectorUtil::GetLengthPointFromLine({1, 1, 1}, {2, 2, 2}, {2, 2, 2})));
}

TEST(VectorUtil, TextureCoordinatesWrapIntoTheUnitRange) {
    // The range includes 0 but not 1, so whole numbers wrap to 0. Negative values count up from
    // the whole number below: -0.25 lies 0.75 above -1.
    const float cases[][2] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(VectorUtil::UVClamp01(c[0]), c[1]) << c[0];
    EXPECT_EQ(VectorUtil::UVClamp01(Vec2(2, -1)), Vec2(0, 0));
    EXPECT_EQ(VectorUtil::UVClamp01(Vec2(-0.25f, 1.25f)), Vec2(0.75f, 0.25f));
}

/*
 * Exercises affine transforms, rectangles and vectors with small inputs whose results can be
 * worked out by hand.
 */
#include "stage/Geometry.h"

#include <gtest/gtest.h>

namespace {

using stage::AffineTransform;
using stage::Rect;
using stage::Vec2;

TEST(GeometryTest, TransformsComposeInOrderAndInvert) {
    AffineTransform scale = AffineTransform::scaling(2, 3);
    AffineTransform move = AffineTransform::translation(10, -5);
    // The right-hand factor acts first: (1, 1) scales to (2, 3), then moves to (12, -2). With the
    // factors swapped the result would be (22, -12).
    AffineTransform scaleThenMove = move * scale;
    EXPECT_EQ(scaleThenMove.apply({1, 1}), Vec2(12, -2));
    Vec2 back = scaleThenMove.inverted().apply({12, -2});
    EXPECT_FLOAT_EQ(back.x, 1.0f);
    EXPECT_FLOAT_EQ(back.y, 1.0f);
    AffineTransform singular = AffineTransform::scaling(0, 1);
    EXPECT_EQ(singular.inverted().apply({4, 5}), Vec2(4, 5))
        << "a singular transform inverts to the identity";
}

TEST(GeometryTest, TheBoxAroundATransformedRectHoldsAllFourCorners) {
    AffineTransform quarterTurn{0, -1, 1, 0, 0, 0}; // (x, y) -> (y, -x)
    // The corners land on (0, 0), (0, -40), (20, 0) and (20, -40), so the box starts at y = -40
    // and its width and height trade places.
    Rect box = quarterTurn.applyToRect({0, 0, 40, 20});
    EXPECT_EQ(box, Rect(0, -40, 20, 40));
}

TEST(GeometryTest, RectsContainTheirBorderAndTouchingRectsIntersect) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({0, 5}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // These two share nothing but the corner point (10, 10).
    EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({10.5f, 0, 5, 5}));
    EXPECT_EQ(r.midX(), 5.0f);
}

TEST(GeometryTest, NormalizingTheZeroVectorGivesZero) {
    EXPECT_EQ(Vec2(0, 0).normalized(), Vec2(0, 0));
    Vec2 n = Vec2(3, 4).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance({4, 5}), 5.0f);
}

} // namespace

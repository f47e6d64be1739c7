// The board's shape files: each loads through the shape cache with the shapes the board builds
// bodies from, the shapes sit on their pictures, and in a real world they do their jobs: a
// bubble dropped into a jar is caught by its mouth, one dropped beside it bounces off its rim,
// whose lips lie on the drawn ones, and a gem covers its ring cells without pressing on the
// bubbles around them.

#include "ResourceFolder.h"
#include "stage/physics/ShapeCache.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace asset_check {
namespace {

constexpr float kPixelsPerMetre = 32.0f;

// The filters the board gives its bubbles: hanging and launcher bubbles, and falling ones.
constexpr uint16 kHangingCategory = 0x0002;
constexpr uint16 kFallingCategory = 0x0004;
constexpr uint16 kFallingMask = 0xFFFD;

/// The shape files in the order the board loads them.
const std::vector<std::string> kShapeFiles = {"box2d/bubble.plist",
                                              "box2d/gem.plist",
                                              "box2d/jar_gold.plist",
                                              "box2d/jar_green.plist",
                                              "box2d/jar_purple.plist",
                                              "box2d/jar_gold_collide.plist",
                                              "box2d/jar_green_collide.plist",
                                              "box2d/jar_purple_collide.plist"};

enum class Role { HangingBubble, JarMouth, JarRim };

struct ShapeCase {
    const char* shape;
    const char* picture; ///< the picture a sprite shows the shape with
    Role role;
    int fixtures; ///< Box2D fixtures the shape must give (a left-out polygon shows here)
};

const ShapeCase kShapes[] = {
    {"bubble", "Bubble/hong/hong.png", Role::HangingBubble, 1},
    {"gem", "Bubble/baoshi/baoshi_hong.png", Role::HangingBubble, 1},
    {"jar_gold", "box2d/jar_gold.png", Role::JarMouth, 1},
    {"jar_green", "box2d/jar_green.png", Role::JarMouth, 1},
    {"jar_purple", "box2d/jar_purple.png", Role::JarMouth, 1},
    {"jar_gold_collide", "box2d/jar_gold_collide.png", Role::JarRim, 5},
    {"jar_green_collide", "box2d/jar_green_collide.png", Role::JarRim, 5},
    {"jar_purple_collide", "box2d/jar_purple_collide.png", Role::JarRim, 5},
};

bool filtersMeet(const b2Filter& a, const b2Filter& b) {
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) {
        return a.groupIndex > 0;
    }
    return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

b2Filter filter(uint16 category, uint16 mask) {
    b2Filter f;
    f.categoryBits = category;
    f.maskBits = mask;
    return f;
}

/// Remembers the fixtures of every contact that began, in order, as Box2D reports them.
class ContactLog : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        began.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
    }
    std::vector<std::pair<b2Fixture*, b2Fixture*>> began;
};

class ShapeFilesTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        shapes().removeAll();
        for (const std::string& file : kShapeFiles) {
            ASSERT_TRUE(shapes().addShapesWithFile(file)) << file;
        }
    }
    void TearDown() override {
        shapes().removeAll();
        ResourceTest::TearDown();
    }

    static stage::ShapeCache& shapes() { return stage::ShapeCache::getInstance(); }

    /// A body of type at pixel position (x, y) with the named shape's fixtures.
    b2Body* bodyWithShape(const std::string& shape, b2BodyType type, float x, float y) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
        b2Body* body = world_.CreateBody(&def);
        EXPECT_TRUE(shapes().addFixturesToBody(body, shape)) << shape;
        return body;
    }

    /// A falling bubble as the board makes it: a one-metre circle that no longer meets the field.
    b2Body* fallingBubble(float x, float y) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
        b2Body* body = world_.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.2f;
        fixture.friction = 10.8f;
        fixture.restitution = 0.6f;
        fixture.filter = filter(kFallingCategory, kFallingMask);
        body->CreateFixture(&fixture);
        return body;
    }

    /// The centres of body's round fixtures (a rim's lips), in pixels from the body's position.
    static std::vector<b2Vec2> lipCentres(const b2Body* body) {
        std::vector<b2Vec2> centres;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() == b2Shape::e_circle) {
                const b2Vec2 p = static_cast<const b2CircleShape*>(f->GetShape())->m_p;
                centres.emplace_back(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
            }
        }
        return centres;
    }

    /// Steps the world for up to seconds and returns the first contact of bubble, if any.
    std::pair<b2Fixture*, b2Fixture*> firstContactOf(b2Body* bubble, float seconds) {
        ContactLog log;
        world_.SetContactListener(&log);
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            world_.Step(1.0f / 60.0f, 12, 1);
            for (const auto& contact : log.began) {
                if (contact.first->GetBody() == bubble || contact.second->GetBody() == bubble) {
                    world_.SetContactListener(nullptr);
                    return contact;
                }
            }
        }
        world_.SetContactListener(nullptr);
        return {nullptr, nullptr};
    }

    b2World world_{b2Vec2(0.0f, -15.0f)};
};

TEST_F(ShapeFilesTest, EveryShapeHasItsFixturesAndTheFilterOfItsRole) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.shape);
        ASSERT_TRUE(shapes().hasShape(c.shape));
        b2Body* body = bodyWithShape(c.shape, b2_staticBody, 0.0f, 0.0f);
        int count = 0;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++count) {
            const b2Filter& bits = f->GetFilterData();
            switch (c.role) {
            case Role::HangingBubble:
                // Shots and falling bubbles must treat a gem like any hanging bubble.
                EXPECT_FALSE(f->IsSensor());
                EXPECT_EQ(bits.categoryBits, kHangingCategory);
                EXPECT_EQ(bits.maskBits, 0xFFFF);
                EXPECT_EQ(bits.groupIndex, 0);
                EXPECT_GT(f->GetDensity(), 0.0f);
                EXPECT_EQ(f->GetFriction(), 0.0f);
                break;
            case Role::JarMouth:
                // The contact listener recognises a mouth only as fixture A, which Box2D
                // guarantees against a circle only for a polygon.
                EXPECT_TRUE(f->IsSensor());
                EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
                break;
            case Role::JarRim:
                EXPECT_FALSE(f->IsSensor());
                break;
            }
            if (c.role != Role::HangingBubble) {
                EXPECT_EQ(bits.categoryBits, 0x0001) << "jars belong to the default category";
                EXPECT_TRUE(filtersMeet(bits, filter(kFallingCategory, kFallingMask)))
                    << "a falling bubble must meet every jar fixture";
            }
        }
        EXPECT_EQ(count, c.fixtures);
    }
}

TEST_F(ShapeFilesTest, EveryShapeSitsOnItsPictureAroundItsAnchor) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.shape);
        const stage::Vec2 anchor = shapes().anchorPointForShape(c.shape);
        // The mouth and rim sprites are placed at the same jar centre, so both must be
        // anchored at their middle to show one jar; bubbles and gems sit centred on their cell.
        EXPECT_EQ(anchor.x, 0.5f);
        EXPECT_EQ(anchor.y, 0.5f);
        stage::Texture* picture = stage::Director::getInstance().getTextureCache().addImage(c.picture);
        ASSERT_NE(picture, nullptr) << c.picture;
        const stage::Size size = picture->getContentSize();
        b2Body* body = bodyWithShape(c.shape, b2_staticBody, 0.0f, 0.0f);
        b2AABB box;
        box.lowerBound.Set(1e9f, 1e9f);
        box.upperBound.Set(-1e9f, -1e9f);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            box.Combine(f->GetAABB(0));
        }
        // In pixels from the picture's bottom-left corner; a pixel of slack for polygon skins.
        const float left = box.lowerBound.x * kPixelsPerMetre + anchor.x * size.width;
        const float right = box.upperBound.x * kPixelsPerMetre + anchor.x * size.width;
        const float bottom = box.lowerBound.y * kPixelsPerMetre + anchor.y * size.height;
        const float top = box.upperBound.y * kPixelsPerMetre + anchor.y * size.height;
        EXPECT_GE(left, -1.0f);
        EXPECT_LE(right, size.width + 1.0f);
        EXPECT_GE(bottom, -1.0f);
        EXPECT_LE(top, size.height + 1.0f);
        if (c.role == Role::JarMouth) {
            // A mouth lies in the opening (its centre 22 below the top, 14 high) and takes a
            // whole bubble.
            EXPECT_LE(top, size.height - 22.0f + 14.0f);
            EXPECT_GE(bottom, size.height / 2);
            EXPECT_GT(right - left, 64.0f);
        } else {
            // ... and fills most of it: a shape in the wrong units or on the wrong anchor does not.
            EXPECT_GT(right - left, 0.85f * size.width);
        }
    }
}

struct JarCase {
    const char* colour;
    float width, height;
};

const JarCase kJars[] = {{"gold", 170, 124}, {"purple", 160, 116}, {"green", 150, 112}};

TEST_F(ShapeFilesTest, ABubbleDroppedIntoAJarIsCaughtByItsMouthAndOneBesideItBouncesOffTheRim) {
    for (const JarCase& jar : kJars) {
        SCOPED_TRACE(jar.colour);
        const float cx = 360.0f, cy = 176.0f;
        const float openingY = cy + jar.height / 2 - 22.0f;
        const float openingRadius = jar.width / 2 - 6.0f;
        b2Body* mouth = bodyWithShape(std::string("jar_") + jar.colour, b2_staticBody, cx, cy);
        b2Body* rim = bodyWithShape(std::string("jar_") + jar.colour + "_collide", b2_staticBody, cx, cy);

        // Anywhere over the opening with room for the bubble: straight into the mouth, and the
        // mouth is fixture A of the contact, as the contact listener expects.
        for (float dx : {0.0f, -0.4f * openingRadius, 0.4f * openingRadius}) {
            b2Body* bubble = fallingBubble(cx + dx, openingY + 300.0f);
            auto [a, b] = firstContactOf(bubble, 2.0f);
            ASSERT_NE(a, nullptr) << "dropped at " << dx << " the bubble met nothing";
            EXPECT_EQ(a->GetBody(), mouth) << "dropped at " << dx;
            EXPECT_EQ(b->GetBody(), bubble) << "dropped at " << dx;
            world_.DestroyBody(bubble);
        }
        // Over a lip or beside the jar: the rim, never the mouth first.
        std::vector<float> offMouth = {-jar.width / 2 - 20.0f, jar.width / 2 + 20.0f};
        for (const b2Vec2& lip : lipCentres(rim)) {
            offMouth.push_back(lip.x);
        }
        for (float dx : offMouth) {
            b2Body* bubble = fallingBubble(cx + dx, openingY + 300.0f);
            auto [a, b] = firstContactOf(bubble, 2.0f);
            ASSERT_NE(a, nullptr) << "dropped at " << dx << " the bubble met nothing";
            const b2Body* other = a->GetBody() == bubble ? b->GetBody() : a->GetBody();
            EXPECT_EQ(other, rim) << "dropped at " << dx;
            world_.DestroyBody(bubble);
        }
        world_.DestroyBody(mouth);
        world_.DestroyBody(rim);
    }
}

TEST_F(ShapeFilesTest, EachRimHasALipOnEitherSideOnTheFrontEdgeOfTheDrawnOpening) {
    // The rim picture is drawn in front of the bubbles, so a bubble rolling over a lip has to be
    // seen rolling over the drawn one: the front half of the opening, an ellipse whose centre is
    // 22 below the top, as wide as the picture less 6 on each side and 14 high. Along that edge a
    // lip may sit in from the ends (the green one does, to leave room under a furball).
    for (const JarCase& jar : kJars) {
        SCOPED_TRACE(jar.colour);
        b2Body* rim = bodyWithShape(std::string("jar_") + jar.colour + "_collide", b2_staticBody, 0.0f, 0.0f);
        const std::vector<b2Vec2> lips = lipCentres(rim);
        ASSERT_EQ(lips.size(), 2u);
        EXPECT_LT(std::min(lips[0].x, lips[1].x), 0.0f);
        EXPECT_GT(std::max(lips[0].x, lips[1].x), 0.0f);
        const float radiusX = jar.width / 2 - 6.0f;
        const float centreY = jar.height / 2 - 22.0f;
        for (const b2Vec2& lip : lips) {
            ASSERT_LE(std::abs(lip.x), radiusX) << "a lip beyond the end of the opening at x " << lip.x;
            const float edgeY = centreY - 14.0f * std::sqrt(1.0f - (lip.x / radiusX) * (lip.x / radiusX));
            EXPECT_NEAR(lip.y, edgeY, 1.0f) << "the lip at x " << lip.x;
        }
        world_.DestroyBody(rim);
    }
}

TEST_F(ShapeFilesTest, AGemCoversItsRingCellsAndLeavesTheCellsAroundThemFree) {
    // The grid: cells 65 apart in a row, rows 65 x 0.8657598394923444 apart, every other row
    // shifted by half a cell; the ring of a cell is its six neighbours.
    const float pitch = 65.0f, rowPitch = 65.0f * 0.8657598394923444f;
    b2Body* gem = bodyWithShape("gem", b2_staticBody, 0.0f, 0.0f);
    b2CircleShape bubble;
    bubble.m_radius = 1.0f;
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    for (int ring = 1; ring <= 2; ++ring) {
        // Cells at hexagonal distance `ring`: walk the six sides of the hexagon of that radius.
        const b2Vec2 directions[6] = {{pitch, 0.0f},  {pitch / 2, -rowPitch}, {-pitch / 2, -rowPitch},
                                      {-pitch, 0.0f}, {-pitch / 2, rowPitch}, {pitch / 2, rowPitch}};
        b2Vec2 cell(-pitch / 2 * ring, rowPitch * ring);
        for (const b2Vec2& step : directions) {
            for (int i = 0; i < ring; ++i) {
                const b2Vec2 centre(cell.x / kPixelsPerMetre, cell.y / kPixelsPerMetre);
                if (ring == 1) {
                    bool covered = false;
                    for (b2Fixture* f = gem->GetFixtureList(); f; f = f->GetNext()) {
                        covered = covered || f->TestPoint(centre);
                    }
                    EXPECT_TRUE(covered) << "ring cell at (" << cell.x << ", " << cell.y << ")";
                } else {
                    const b2Transform at(centre, b2Rot(0.0f));
                    for (b2Fixture* f = gem->GetFixtureList(); f; f = f->GetNext()) {
                        EXPECT_FALSE(b2TestOverlap(f->GetShape(), 0, &bubble, 0, identity, at))
                            << "the gem presses on the bubble at (" << cell.x << ", " << cell.y << ")";
                    }
                }
                cell.x += step.x;
                cell.y += step.y;
            }
        }
    }
}

} // namespace
} // namespace asset_check

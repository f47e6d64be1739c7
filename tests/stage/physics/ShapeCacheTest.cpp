/*
 * Loads shape files into the shape cache singleton, hangs their shapes on real Box2D bodies and
 * reads the fixtures back. The cache outlives a single test, so the fixture class empties it
 * before and after each one, and it also redirects the file search and collects log lines. The
 * tests load a file first, then add fixtures to a body by shape name, then inspect the body or the
 * log.
 */
#include "stage/physics/ShapeCache.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths belong to a process-wide singleton, so the old ones are kept here and put
        // back in TearDown; otherwise later tests would search this folder.
        savedPaths = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().setSearchPaths(
            {QUELLMOOR_SOURCE_DIR "/tests/stage/physics/fixtures"});
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            lines.push_back("[" + tag + "] " + message);
        });
        cache.reset();
    }
    void TearDown() override {
        cache.reset();
        // The sink set in SetUp captures this, so it has to go before the fixture object dies; a
        // later log line would otherwise write into a destroyed vector.
        stage::setLogSink({});
        stage::FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    // The world owns the body and frees it when the test ends, so no test destroys one. The body
    // is dynamic because Box2D gives mass only to dynamic bodies, and one test checks the mass.
    b2Body* makeBody() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        return world.CreateBody(&def);
    }

    // Inserting each fixture at the front turns the list back into order of creation, so index 0
    // is the piece that was added first.
    static std::vector<const b2Fixture*> fixturesOf(const b2Body* body) {
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            fixtures.insert(fixtures.begin(), f); // Box2D lists the newest first
        }
        return fixtures;
    }

    stage::ShapeCache& cache = stage::ShapeCache::getInstance();
    b2World world{b2Vec2(0.0f, -15.0f)};
    std::vector<std::string> savedPaths;
    std::vector<std::string> lines;
};

TEST_F(ShapeCacheTest, PolygonFixtureComesWithItsSettingsInMetres) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    EXPECT_EQ(cache.shapeCount(), 2u);
    EXPECT_EQ(cache.anchorPointForShape("jar_gold"), (stage::Vec2{0.5f, 0.25f}));

    b2Body* body = makeBody();
    ASSERT_TRUE(cache.addFixturesToBody(body, "jar_gold"));
    std::vector<const b2Fixture*> fixtures = fixturesOf(body);
    ASSERT_EQ(fixtures.size(), 2u); // one fixture of two convex pieces
    for (const b2Fixture* f : fixtures) {
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_TRUE(f->IsSensor());
        EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.25f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 8);
        EXPECT_EQ(f->GetFilterData().maskBits, 4);
        EXPECT_EQ(f->GetFilterData().groupIndex, -2);
    }
    // The casts rely on the loop above, which ends the test if either fixture is not a polygon.
    const auto* triangle = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    const auto* quad = static_cast<const b2PolygonShape*>(fixtures[1]->GetShape());
    ASSERT_EQ(triangle->m_count, 3);
    EXPECT_EQ(quad->m_count, 4);
    // With an identity transform the points are in the body's own metres. The triangle's top at x
    // = 0 must lie between 0.9 and 1.1 and the quad's left side between -1.9 and -2.1, so a wrong
    // scale from file units to metres fails here.
    EXPECT_TRUE(triangle->TestPoint(b2Transform(b2Vec2(0, 0), b2Rot(0)), b2Vec2(0.0f, 0.9f)));
    EXPECT_FALSE(triangle->TestPoint(b2Transform(b2Vec2(0, 0), b2Rot(0)), b2Vec2(0.0f, 1.1f)));
    EXPECT_TRUE(quad->TestPoint(b2Transform(b2Vec2(0, 0), b2Rot(0)), b2Vec2(-1.9f, -0.9f)));
    EXPECT_FALSE(quad->TestPoint(b2Transform(b2Vec2(0, 0), b2Rot(0)), b2Vec2(-2.1f, -0.5f)));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ShapeCacheTest, CircleFixtureComesWithItsCentreRadiusAndMass) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    EXPECT_EQ(cache.anchorPointForShape("gem"), (stage::Vec2{0.5f, 0.5f}));
    b2Body* body = makeBody();
    ASSERT_TRUE(cache.addFixturesToBody(body, "gem"));
    std::vector<const b2Fixture*> fixtures = fixturesOf(body);
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(fixtures[0]->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -0.25f);
    EXPECT_FALSE(fixtures[0]->IsSensor());
    EXPECT_EQ(fixtures[0]->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FLOAT_EQ(fixtures[0]->GetRestitution(), 0.5f);
    // Box2D works the mass out as density times pi times radius squared, 2 x 3.14 x 1 = 6.28, so
    // losing either the density or the radius shows up here.
    EXPECT_NEAR(body->GetMass(), 2.0f * b2_pi, 1e-4f); // density 2 over a circle of 1 m
}

TEST_F(ShapeCacheTest, DamagedOrMissingFileLoadsNothingAndSaysWhyOnce) {
    struct Case {
        const char* file;
        const char* problem;
    };
    const Case cases[] = {
        {"truncated.plist", "not a readable property list"},
        {"wrong_format.plist", "format 2 is not supported"},
        {"unknown_fixture_type.plist", "shape \"gem\", fixture 0: unknown fixture type \"CHAIN\""},
        {"bad_point.plist", "shape \"jar_gold\", fixture 0, polygon 1: \"{ 64.0000;-32.0000 }\" is not"},
        {"no_such_file.plist", "shape file not found"},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty cache and log, so the zero count and the single line can
        // only come from this file.
        cache.reset();
        lines.clear();
        EXPECT_FALSE(cache.addShapesWithFile(c.file)) << c.file;
        EXPECT_EQ(cache.shapeCount(), 0u) << c.file; // not even the good shapes before the fault
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // rfind from position 0 can match only at the very start, which makes this a prefix test:
        // the tag and file name must open the line.
        EXPECT_EQ(lines[0].rfind(std::string("[physics] ") + c.file + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

TEST_F(ShapeCacheTest, ADamagedFileLeavesShapesLoadedBeforeIt) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    // The damaged file describes a "gem" too, with the unknown type CHAIN. The circle found below
    // therefore shows that the failed load did not overwrite the shape already held.
    EXPECT_FALSE(cache.addShapesWithFile("unknown_fixture_type.plist"));
    b2Body* body = makeBody();
    ASSERT_TRUE(cache.addFixturesToBody(body, "gem"));
    EXPECT_EQ(fixturesOf(body)[0]->GetType(), b2Shape::e_circle);
}

TEST_F(ShapeCacheTest, UnknownShapeGivesNoFixturesAndACentredAnchor) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    b2Body* body = makeBody();
    EXPECT_FALSE(cache.addFixturesToBody(body, "jar_blue"));
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_FALSE(cache.hasShape("jar_blue"));
    // The fallback equals the real anchor of "gem", so an anchor alone cannot tell a caller
    // whether the shape exists; hasShape can.
    EXPECT_EQ(cache.anchorPointForShape("jar_blue"), (stage::Vec2{0.5f, 0.5f}));
    // Three calls named the missing shape, and between them they may log two lines, no more.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("jar_blue: no such shape"), std::string::npos) << lines[0];
}

TEST_F(ShapeCacheTest, ResetForgetsAndReloadingTheSameFileIsHarmless) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    // Shapes are stored by name, so the second load replaces the first: the count stays at 2 and
    // the body below gets 2 fixtures, not 4.
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    EXPECT_EQ(cache.shapeCount(), 2u);
    b2Body* body = makeBody();
    ASSERT_TRUE(cache.addFixturesToBody(body, "jar_gold"));
    EXPECT_EQ(fixturesOf(body).size(), 2u);
    cache.removeAll();
    EXPECT_EQ(cache.shapeCount(), 0u);
    EXPECT_FALSE(cache.hasShape("gem"));
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    cache.reset();
    EXPECT_EQ(cache.shapeCount(), 0u);
}

TEST_F(ShapeCacheTest, RefusesToAddFixturesWhileTheWorldSteps) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    // Contact callbacks run inside World::Step, while Box2D has the world locked and bodies cannot
    // take new fixtures. The listener tries it anyway and keeps the answer for the checks after
    // the step.
    struct Listener : b2ContactListener {
        stage::ShapeCache* cache = nullptr;
        b2Body* target = nullptr;
        int calls = 0;
        // Starts as true, so only a refusal that really happened in the callback can turn it
        // false.
        bool added = true;
        void BeginContact(b2Contact*) override {
            ++calls;
            added = cache->addFixturesToBody(target, "gem");
        }
    } listener;
    listener.cache = &cache;
    b2Body* a = makeBody();
    b2Body* b = makeBody();
    // Both bodies stand at the origin with the same circle, so they overlap fully and the first
    // step already reports a contact.
    ASSERT_TRUE(cache.addFixturesToBody(a, "gem"));
    ASSERT_TRUE(cache.addFixturesToBody(b, "gem"));
    listener.target = a;
    world.SetContactListener(&listener);
    world.Step(1.0f / 60.0f, 8, 3);
    ASSERT_GE(listener.calls, 1);
    EXPECT_FALSE(listener.added);
    // The one fixture is the circle added before the step; the attempt during it left nothing
    // behind.
    EXPECT_EQ(fixturesOf(a).size(), 1u);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("while the world steps"), std::string::npos) << lines.back();
}

} // namespace

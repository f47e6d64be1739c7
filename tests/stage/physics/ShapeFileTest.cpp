/*
 * Builds property lists as strings and hands them to the shape reader, so each fault stands next
 * to the message it must cause and no file on disk is needed. The helpers nest: polygonFixture and
 * circleFixture make fixtures, body wraps them into a named shape, and plist wraps shapes and
 * metadata into a whole document. The default metadata sets 32 units per metre, so a coordinate of
 * 32 reads back as 1 m. Log lines are collected because the tests check how many a file causes as
 * well as what they say.
 */
#include "stage/physics/ShapeFile.h"

#include "stage/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds shape files around the parts a test cares about.
std::string plist(const std::string& bodies,
                  const std::string& metadata = "<key>format</key><integer>1</integer>"
                                                "<key>ptm_ratio</key><real>32</real>") {
    // The bodies stand before the metadata, so the reader cannot count on knowing the ratio by the
    // time it meets the first point. The arguments go in unescaped and must already be valid XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>bodies</key><dict>" +
           bodies + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// The fixtures argument is the joined XML of any number of fixtures; an empty string gives a shape
// whose fixtures array is there but empty.
std::string body(const std::string& name, const std::string& fixtures, const char* anchor = "{0.5,0.5}") {
    return "<key>" + name + "</key><dict><key>anchorpoint</key><string>" + anchor +
           "</string><key>fixtures</key><array>" + fixtures + "</array></dict>";
}

// Each inner list is one convex piece, and all pieces land in the same fixture. The extra text is
// raw key and value XML put ahead of the fixture type, which lets a case add one setting, such as
// a density, without a helper of its own.
std::string polygonFixture(const std::vector<std::vector<const char*>>& polygons,
                           const std::string& extra = "") {
    std::string xml =
        "<dict>" + extra + "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>";
    for (const auto& polygon : polygons) {
        xml += "<array>";
        for (const char* point : polygon) {
            xml += std::string("<string>") + point + "</string>";
        }
        xml += "</array>";
    }
    return xml + "</array></dict>";
}

// Both arguments are text in file units, not metres, so a case can pass a damaged centre such as
// {1,}. A radius of 8 becomes 0.25 m at the default ratio.
std::string circleFixture(const char* radius, const char* position = "{0,0}") {
    return std::string("<dict><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict>"
                       "<key>radius</key><real>") +
           radius + "</real><key>position</key><string>" + position + "</string></dict></dict>";
}

// Counter-clockwise and 1 m a side at the default ratio: a polygon the reader must accept, used
// wherever a case needs its fault to lie elsewhere.
const std::vector<const char*> kSquare = {"{0,0}", "{32,0}", "{32,32}", "{0,32}"};

class ShapeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            lines.push_back("[" + tag + "] " + message);
        });
    }
    // Takes out the sink that captured this before the fixture object is destroyed.
    void TearDown() override { stage::setLogSink({}); }

    std::vector<std::string> lines;
};

TEST_F(ShapeFileTest, MissingSettingsKeepBox2DDefaults) {
    stage::ShapeSet shapes;
    ASSERT_TRUE(stage::readShapeFile(plist(body("plain", polygonFixture({kSquare}))), "plain.plist", shapes));
    const stage::FixtureShape& fixture = shapes.at("plain").fixtures.at(0);
    // A fresh Box2D definition supplies the expected values, so the test follows the library's
    // defaults instead of repeating them as numbers.
    b2FixtureDef defaults;
    EXPECT_EQ(fixture.density, defaults.density);
    EXPECT_EQ(fixture.friction, defaults.friction);
    EXPECT_EQ(fixture.restitution, defaults.restitution);
    EXPECT_EQ(fixture.filter.categoryBits, defaults.filter.categoryBits);
    EXPECT_EQ(fixture.filter.maskBits, defaults.filter.maskBits);
    EXPECT_EQ(fixture.filter.groupIndex, defaults.filter.groupIndex);
    EXPECT_FALSE(fixture.isSensor);
    ASSERT_EQ(fixture.polygons.size(), 1u);
    EXPECT_FLOAT_EQ(fixture.polygons[0][2].x, 1.0f); // 32 units at 32 per metre
    EXPECT_TRUE(lines.empty());
}

TEST_F(ShapeFileTest, PolygonsBox2DCannotTakeAreLeftOutOneLineEach) {
    // Box2D takes polygons of 3 to 8 vertices by default. Two and nine points fall just outside
    // that range, while the eight points further down stand on the limit and must load.
    const std::vector<const char*> twoPoints = {"{0,0}", "{32,0}"};
    const std::vector<const char*> ninePoints = {"{0,0}",   "{10,-5}", "{20,-8}", "{30,-5}", "{40,0}",
                                                 "{40,10}", "{30,15}", "{20,17}", "{10,15}"};
    const std::vector<const char*> onALine = {"{0,0}", "{16,16}", "{32,32}"};
    // Four points by count, but two pairs lie only 0.00001 units apart, about 3e-7 m at 32 per
    // metre. Box2D merges vertices that close, which would leave two distinct points and no area.
    const std::vector<const char*> welded = {"{0,0}", "{32,0}", "{32,0.00001}", "{0,0.00001}"};
    const std::vector<const char*> eightPoints = {"{0,0}",  "{10,-5}", "{20,-8}", "{30,-5}",
                                                  "{40,0}", "{30,15}", "{20,17}", "{10,15}"};
    stage::ShapeSet shapes;
    std::string fixtures = polygonFixture({twoPoints, kSquare, ninePoints, onALine, welded, eightPoints});
    // The load still succeeds: a polygon Box2D cannot take costs only itself, unlike the faults in
    // the next test, which refuse the whole file.
    ASSERT_TRUE(stage::readShapeFile(plist(body("jar", fixtures)), "jar.plist", shapes));
    // The survivors close up, so polygons 1 and 5 of the file are 0 and 1 here. The log lines
    // checked below keep the file's own numbering.
    const auto& polygons = shapes.at("jar").fixtures.at(0).polygons;
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].size(), 4u);
    EXPECT_EQ(polygons[1].size(), 8u);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("jar.plist: shape \"jar\", fixture 0, polygon 0 has 2 points"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("polygon 2 has 9 points"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("polygon 3 encloses no area"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("polygon 4 encloses no area"), std::string::npos) << lines[3];
}

TEST_F(ShapeFileTest, AFaultAnywhereLoadsNothingAndLogsOneLine) {
    // Most cases place their bad shape after this one, so a reader that stored shapes as it went
    // would leave "good" in the set and fail the size check in the loop.
    const std::string good = body("good", polygonFixture({kSquare}));
    struct Case {
        const char* what;
        std::string xml;
        const char* message;
    };
    // The message is only a fragment of the expected line. Some rows sit on or far past a limit:
    // 65536 is the first value a 16-bit mask cannot hold, and a centre at 1e9 units is about 3.1e7
    // m. With a ratio of 1e-30 even the good square fails, since its 32 units become 3.2e31 m.
    const std::vector<Case> cases = {
        {"not a plist", "<dict/>", "no <plist> with a <dict> inside"},
        {"no metadata", "<plist><dict><key>bodies</key><dict/></dict></plist>", "no \"metadata\" dictionary"},
        {"format as text",
         plist(good, "<key>format</key><string>1</string><key>ptm_ratio</key><real>32</real>"),
         "\"format\" is missing"},
        {"no ptm ratio", plist(good, "<key>format</key><integer>1</integer>"), "\"ptm_ratio\" is missing"},
        {"zero ptm ratio",
         plist(good, "<key>format</key><integer>1</integer><key>ptm_ratio</key><real>0</real>"),
         "not a positive number"},
        {"body is an array", plist(good + "<key>bad</key><array/>"), "shape \"bad\" is not a dictionary"},
        {"no anchor", plist(good + "<key>bad</key><dict><key>fixtures</key><array/></dict>"),
         "\"anchorpoint\""},
        {"bad anchor", plist(good + body("bad", "", "{0.5}")), "\"anchorpoint\""},
        {"no fixtures",
         plist(good + "<key>bad</key><dict><key>anchorpoint</key><string>{0,0}</string></dict>"),
         "no \"fixtures\" array"},
        {"density as text",
         plist(good + body("bad", polygonFixture({kSquare}, "<key>density</key><string>heavy</string>"))),
         "fixture 0: \"density\" is not a number"},
        {"negative friction",
         plist(good + body("bad", polygonFixture({kSquare}, "<key>friction</key><real>-1</real>"))),
         "cannot be negative"},
        {"mask too wide",
         plist(good +
               body("bad", polygonFixture({kSquare}, "<key>filter_maskBits</key><integer>65536</integer>"))),
         "\"filter_maskBits\" is not a whole number from 0 to 65535"},
        {"group not whole",
         plist(good + body("bad", polygonFixture({kSquare}, "<key>filter_groupIndex</key><real>1.5</real>"))),
         "\"filter_groupIndex\""},
        {"sensor as number",
         plist(good + body("bad", polygonFixture({kSquare}, "<key>isSensor</key><integer>1</integer>"))),
         "\"isSensor\""},
        {"polygon without polygons",
         plist(good + body("bad", "<dict><key>fixture_type</key><string>POLYGON</string></dict>")),
         "needs a \"polygons\" array"},
        {"no fixture type", plist(good + body("bad", "<dict/>")), "unknown fixture type \"\""},
        {"circle without radius", plist(good + body("bad", circleFixture("0"))), "\"radius\""},
        {"circle with bad centre", plist(good + body("bad", circleFixture("8", "{1,}"))), "\"position\""},
        // Finite but huge values once passed and then hung or asserted inside Box2D's step.
        {"huge radius", plist(good + body("bad", circleFixture("3e38"))),
         "the circle reaches more than 1000 m"},
        {"huge circle centre", plist(good + body("bad", circleFixture("8", "{0,1e9}"))), "more than 1000 m"},
        {"huge point", plist(good + body("bad", polygonFixture({{"{0,0}", "{1e30,0}", "{0,32}"}}))),
         "polygon 0: point \"{1e30,0}\" is more than 1000 m from the body"},
        {"tiny ptm ratio",
         plist(good, "<key>format</key><integer>1</integer><key>ptm_ratio</key><real>1e-30</real>"),
         "more than 1000 m"},
        {"huge density",
         plist(good + body("bad", polygonFixture({kSquare}, "<key>density</key><real>1e30</real>"))),
         "must be at most 1e+06"},
    };
    for (const Case& c : cases) {
        lines.clear();
        stage::ShapeSet shapes;
        // Stands for a shape from an earlier load. After the failure it must be the only entry,
        // neither dropped nor joined by shapes from the broken file.
        shapes["kept"].anchorPoint = {0.25f, 0.75f};
        EXPECT_FALSE(stage::readShapeFile(c.xml, "broken.plist", shapes)) << c.what;
        EXPECT_EQ(shapes.size(), 1u) << c.what;
        EXPECT_EQ(shapes.count("kept"), 1u) << c.what;
        // Ends the test when the count is off, because the checks below read lines[0] and an empty
        // vector has none.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].rfind("[physics] broken.plist: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << c.what << ": " << lines[0];
    }
}

TEST_F(ShapeFileTest, ANewFileReplacesShapesOfTheSameNameAndKeepsTheOthers) {
    stage::ShapeSet shapes;
    ASSERT_TRUE(stage::readShapeFile(plist(body("a", circleFixture("8")) + body("b", circleFixture("8"))),
                                     "first.plist", shapes));
    // The second file holds only "b", with another radius and anchor, so what happens to "a" shows
    // whether loading merges or starts afresh.
    ASSERT_TRUE(stage::readShapeFile(plist(body("b", circleFixture("64"), "{0,1}")), "second.plist", shapes));
    ASSERT_EQ(shapes.size(), 2u);
    // 8 units at 32 per metre give 0.25 m for the untouched "a". The new "b" has 64 / 32 = 2 m;
    // the old one would still read 0.25.
    EXPECT_FLOAT_EQ(shapes.at("a").fixtures.at(0).circleRadius, 0.25f);
    EXPECT_FLOAT_EQ(shapes.at("b").fixtures.at(0).circleRadius, 2.0f);
    EXPECT_EQ(shapes.at("b").anchorPoint, (stage::Vec2{0.0f, 1.0f}));
}

} // namespace

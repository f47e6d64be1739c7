/*
 * Turns the text of a shape property list into BodyShape entries in metres. readShapeFile() runs
 * one ShapeFileParser over the text: parse() reads the metadata first, because the ptm ratio
 * divides the lengths read later, then walks the bodies, their fixtures and the pieces. A fault
 * goes through fail() and travels up as false until the whole file is refused, while a polygon
 * Box2D cannot build is noted in leftOut_ and reading goes on. Results gather in a local set and
 * reach the caller's set once parsing has succeeded.
 */
#include "stage/physics/ShapeFile.h"

#include "stage/Log.h"
#include "stage/physics/PlistText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace stage {

namespace {

constexpr const char* kLogTag = "physics";

// Box2D welds points closer than this before it builds a polygon's hull.
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);

// Box2D asserts on polygons of (nearly) no area; stay well clear of its limit.
constexpr float kMinimumPolygonArea = 16.0f * b2_epsilon;

// Box2D is made for bodies of centimetres to metres in a world of a few kilometres at most: a
// finite but huge length (or a tiny ptm ratio that makes one) hangs or asserts inside its step.
// The game's world is 22.5 m wide.
constexpr float kLargestLength = 1000.0f;
// Densities, frictions and restitutions past this make masses and impulses that overflow.
constexpr float kLargestSetting = 1.0e6f;

// The limit itself is allowed. A division by a tiny ptm ratio that overflows to infinity fails
// here as well.
bool isWithinWorld(float metres) {
    return std::fabs(metres) <= kLargestLength; // false for NaN too
}

// Used for limits in messages; %g keeps them short, so 1000 prints as "1000" and a million as
// "1e+06".
std::string numberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Skips comments and other non-element nodes between elements. At the end it gives an empty node,
// and an empty node passed in gives an empty node back, so calls can be nested.
pugi::xml_node nextElement(pugi::xml_node node) {
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

pugi::xml_node firstElement(pugi::xml_node parent) {
    pugi::xml_node node = parent.first_child();
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

// An empty node has the name "", so it matches no tag name.
bool isNamed(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

/// The value stored under key in a plist <dict>, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    // Looks at direct children only, so a key inside a nested dictionary is not found by mistake.
    // The first match wins, and a key with nothing after it gives an empty node, just like a
    // missing key.
    for (pugi::xml_node node = firstElement(dict); node; node = nextElement(node)) {
        if (isNamed(node, "key") && std::strcmp(node.text().get(), key) == 0) {
            return nextElement(node);
        }
    }
    return {};
}

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (0,1) gives 1.
// The products are taken in double to keep the sign reliable for thin shapes.
double cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return double{a.x - o.x} * double{b.y - o.y} - double{a.y - o.y} * double{b.x - o.x};
}

// Whether b2PolygonShape::Set accepts the points: after welding near-duplicates their strict
// convex hull must keep at least three corners and enclose some area. Box2D asserts otherwise
// (and would quietly fall back to a unit box), so such pieces are caught here.
bool isUsablePolygon(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> welded;
    // The first point of a close group stays and later ones are dropped, so a corner listed twice
    // counts once.
    for (const b2Vec2& p : points) {
        bool unique = std::none_of(welded.begin(), welded.end(), [&p](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < kWeldDistanceSquared;
        });
        if (unique) {
            welded.push_back(p);
        }
    }
    if (welded.size() < 3) {
        return false;
    }
    // The hull passes below need the points ordered by x and then by y.
    std::sort(welded.begin(), welded.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // The lower pass stores at most n points and the upper pass at most n - 1 more, so 2n slots
    // are enough.
    std::vector<b2Vec2> hull(2 * welded.size());
    std::size_t count = 0;
    for (const b2Vec2& p : welded) { // lower hull
        // Dropping on zero as well as on a right turn removes points in the middle of an edge: of
        // (0,0), (1,0), (2,0) the middle one goes.
        while (count >= 2 && cross(hull[count - 2], hull[count - 1], p) <= 0.0) {
            --count;
        }
        hull[count++] = p;
    }
    // The lower hull already ends at the rightmost point, so i-- makes this pass start one before
    // it. lowerCount stops the pass from popping that shared point.
    for (std::size_t i = welded.size() - 1, lowerCount = count + 1; i-- > 0;) { // upper hull
        while (count >= lowerCount && cross(hull[count - 2], hull[count - 1], welded[i]) <= 0.0) {
            --count;
        }
        hull[count++] = welded[i];
    }
    --count; // the last point repeats the first
    // Points on one line end here: (0,0), (1,0), (2,0) leave two corners after the repeated one is
    // taken off.
    if (count < 3) {
        return false;
    }
    // Sums a fan of triangles around hull[0]. The hull runs counter-clockwise, so the terms add
    // up: a unit square gives 1 + 1 = 2, an area of 1.
    double twiceArea = 0.0;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        twiceArea += cross(hull[0], hull[i], hull[i + 1]);
    }
    return 0.5 * twiceArea > double{kMinimumPolygonArea};
}

/// Reads one file; the first fault found is kept in error(), polygons left out in leftOut().
class ShapeFileParser {
public:
    // Stores shapes as it goes, so after a false result the set may hold the bodies read before
    // the fault; the caller must discard it. Use a new parser for each file, since the error and
    // the left-out list are not cleared.
    bool parse(std::string_view xmlText, ShapeSet& shapes) {
        pugi::xml_document document;
        // load_buffer() takes a length and works on its own copy, so the view need not end in a
        // zero byte.
        pugi::xml_parse_result result = document.load_buffer(xmlText.data(), xmlText.size());
        if (!result) {
            return fail(std::string("not a readable property list (") + result.description() + " at byte " +
                        std::to_string(result.offset) + ")");
        }
        pugi::xml_node plist = document.child("plist");
        pugi::xml_node root = firstElement(plist);
        if (!plist || !root || !isNamed(root, "dict")) {
            return fail("no <plist> with a <dict> inside");
        }
        float ptmRatio = 0.0f;
        if (!readMetadata(dictValue(root, "metadata"), ptmRatio)) {
            return false;
        }
        pugi::xml_node bodies = dictValue(root, "bodies");
        if (!bodies || !isNamed(bodies, "dict")) {
            return fail("no \"bodies\" dictionary");
        }
        // Steps over the value to the next key, as a plist dictionary alternates the two. A last
        // key without a value gives readBody() an empty node, which it refuses.
        for (pugi::xml_node key = firstElement(bodies); key; key = nextElement(nextElement(key))) {
            std::string name = key.text().get();
            if (!isNamed(key, "key") || name.empty()) {
                return fail("\"bodies\" holds a <" + std::string(key.name()) +
                            "> where a shape name belongs");
            }
            BodyShape body;
            if (!readBody(name, nextElement(key), ptmRatio, body)) {
                return false;
            }
            // When a file lists a name twice, the later body replaces the earlier one.
            shapes[name] = std::move(body);
        }
        return true;
    }

    const std::string& error() const { return error_; }
    /// The polygons that were left out, one description each.
    const std::vector<std::string>& leftOut() const { return leftOut_; }

private:
    // Returns false so that callers can report and leave in one statement. The first message is
    // kept, as it is the closest to the cause.
    bool fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return false;
    }

    bool readMetadata(pugi::xml_node metadata, float& ptmRatio) {
        if (!metadata || !isNamed(metadata, "dict")) {
            return fail("no \"metadata\" dictionary");
        }
        float format = 0.0f;
        if (!readNumber(dictValue(metadata, "format"), format)) {
            return fail("metadata \"format\" is missing or not a number");
        }
        // An exact comparison is enough here: "1" and "1.0" both read as exactly 1.
        if (format != 1.0f) {
            return fail("format " + std::string(dictValue(metadata, "format").text().get()) +
                        " is not supported (only format 1 is)");
        }
        // The sign is tested after narrowing to float, so a ratio such as "1e-60", which becomes
        // zero, is refused before anything is divided by it.
        if (!readNumber(dictValue(metadata, "ptm_ratio"), ptmRatio) || !(ptmRatio > 0.0f)) {
            return fail("metadata \"ptm_ratio\" is missing or not a positive number");
        }
        return true;
    }

    bool readBody(const std::string& name, pugi::xml_node dict, float ptmRatio, BodyShape& body) {
        std::string where = "shape \"" + name + "\"";
        if (!dict || !isNamed(dict, "dict")) {
            return fail(where + " is not a dictionary");
        }
        // The anchor is a fraction of the sprite's size, so it is not divided by the ptm ratio.
        pugi::xml_node anchor = dictValue(dict, "anchorpoint");
        if (!anchor || !isNamed(anchor, "string") || !parsePointText(anchor.text().get(), body.anchorPoint)) {
            return fail(where + ": \"anchorpoint\" is missing or not a \"{x,y}\" point");
        }
        pugi::xml_node fixtures = dictValue(dict, "fixtures");
        if (!fixtures || !isNamed(fixtures, "array")) {
            return fail(where + ": no \"fixtures\" array");
        }
        // The index serves the messages and counts from 0. An empty array is accepted and gives a
        // shape without fixtures.
        int index = 0;
        for (pugi::xml_node fixture = firstElement(fixtures); fixture; fixture = nextElement(fixture)) {
            FixtureShape shape;
            if (!readFixture(where + ", fixture " + std::to_string(index), fixture, ptmRatio, shape)) {
                return false;
            }
            body.fixtures.push_back(std::move(shape));
            ++index;
        }
        return true;
    }

    bool readFixture(const std::string& where, pugi::xml_node dict, float ptmRatio, FixtureShape& shape) {
        if (!isNamed(dict, "dict")) {
            return fail(where + " is not a dictionary");
        }
        // Missing keys leave the defaults of FixtureShape in place, so the limits below hold for
        // defaults and file values alike.
        if (!readOptionalNumber(where, dict, "density", shape.density) ||
            !readOptionalNumber(where, dict, "friction", shape.friction) ||
            !readOptionalNumber(where, dict, "restitution", shape.restitution)) {
            return false;
        }
        if (shape.density < 0.0f || shape.friction < 0.0f || shape.restitution < 0.0f) {
            return fail(where + ": density, friction and restitution cannot be negative");
        }
        if (!(shape.density <= kLargestSetting && shape.friction <= kLargestSetting &&
              shape.restitution <= kLargestSetting)) {
            return fail(where + ": density, friction and restitution must be at most " +
                        numberText(kLargestSetting));
        }
        if (!readFilterBits(where, dict, "filter_categoryBits", 0, 0xFFFF, shape.filter.categoryBits) ||
            !readFilterBits(where, dict, "filter_maskBits", 0, 0xFFFF, shape.filter.maskBits) ||
            !readFilterBits(where, dict, "filter_groupIndex", INT16_MIN, INT16_MAX,
                            shape.filter.groupIndex)) {
            return false;
        }
        pugi::xml_node sensor = dictValue(dict, "isSensor");
        if (sensor) {
            if (!isNamed(sensor, "true") && !isNamed(sensor, "false")) {
                return fail(where + ": \"isSensor\" is not <true/> or <false/>");
            }
            shape.isSensor = isNamed(sensor, "true");
        }
        // A missing key reads as "", which matches neither type and ends in the failure below.
        std::string type = dictValue(dict, "fixture_type").text().get();
        if (type == "POLYGON") {
            shape.type = FixtureShape::Type::Polygon;
            return readPolygons(where, dictValue(dict, "polygons"), ptmRatio, shape.polygons);
        }
        if (type == "CIRCLE") {
            shape.type = FixtureShape::Type::Circle;
            return readCircle(where, dictValue(dict, "circle"), ptmRatio, shape);
        }
        return fail(where + ": unknown fixture type \"" + type + "\" (POLYGON or CIRCLE expected)");
    }

    bool readPolygons(const std::string& where, pugi::xml_node array, float ptmRatio,
                      std::vector<std::vector<b2Vec2>>& polygons) {
        if (!array || !isNamed(array, "array")) {
            return fail(where + ": a POLYGON fixture needs a \"polygons\" array");
        }
        // Counted in the loop header so that left-out pieces count too: if polygon 0 is dropped,
        // the next message still says polygon 1, its place in the file.
        int index = 0;
        for (pugi::xml_node polygon = firstElement(array); polygon; polygon = nextElement(polygon), ++index) {
            if (!isNamed(polygon, "array")) {
                return fail(where + ": polygon " + std::to_string(index) + " is not an array of points");
            }
            std::vector<b2Vec2> points;
            for (pugi::xml_node point = firstElement(polygon); point; point = nextElement(point)) {
                Vec2 p;
                if (!isNamed(point, "string") || !parsePointText(point.text().get(), p)) {
                    return fail(where + ", polygon " + std::to_string(index) + ": \"" + point.text().get() +
                                "\" is not a \"{x,y}\" point");
                }
                // With a ptm ratio of 32, the point "{64,-16}" becomes (2, -0.5) metres.
                const b2Vec2 metres(p.x / ptmRatio, p.y / ptmRatio);
                // Done before the polygon test, so the hull and area sums work on finite, bounded
                // numbers. Each coordinate is compared by itself.
                if (!isWithinWorld(metres.x) || !isWithinWorld(metres.y)) {
                    return fail(where + ", polygon " + std::to_string(index) + ": point \"" +
                                point.text().get() + "\" is more than " + numberText(kLargestLength) +
                                " m from the body");
                }
                points.push_back(metres);
            }
            // Counts the points as written, before welding. Too many or too few cost this piece
            // alone; the rest of the fixture is still read, even if no piece remains.
            if (points.size() < 3 || points.size() > std::size_t{b2_maxPolygonVertices}) {
                leftOut_.push_back(where + ", polygon " + std::to_string(index) + " has " +
                                   std::to_string(points.size()) + " points (3 to " +
                                   std::to_string(b2_maxPolygonVertices) + " allowed)");
                continue;
            }
            if (!isUsablePolygon(points)) {
                leftOut_.push_back(where + ", polygon " + std::to_string(index) + " encloses no area");
                continue;
            }
            polygons.push_back(std::move(points));
        }
        return true;
    }

    bool readCircle(const std::string& where, pugi::xml_node dict, float ptmRatio, FixtureShape& shape) {
        if (!dict || !isNamed(dict, "dict")) {
            return fail(where + ": a CIRCLE fixture needs a \"circle\" dictionary");
        }
        float radius = 0.0f;
        if (!readNumber(dictValue(dict, "radius"), radius) || !(radius > 0.0f)) {
            return fail(where + ": the circle's \"radius\" is missing or not a positive number");
        }
        pugi::xml_node position = dictValue(dict, "position");
        Vec2 centre;
        if (!position || !isNamed(position, "string") || !parsePointText(position.text().get(), centre)) {
            return fail(where + ": the circle's \"position\" is missing or not a \"{x,y}\" point");
        }
        // Radius and centre are both file lengths and are scaled alike: at a ratio of 32, a radius
        // of 16 becomes 0.5 m.
        shape.circleRadius = radius / ptmRatio;
        shape.circleCenter.Set(centre.x / ptmRatio, centre.y / ptmRatio);
        if (!isWithinWorld(shape.circleRadius) || !isWithinWorld(shape.circleCenter.x) ||
            !isWithinWorld(shape.circleCenter.y)) {
            return fail(where + ": the circle reaches more than " + numberText(kLargestLength) +
                        " m from the body");
        }
        return true;
    }

    // Accepts the two numeric plist tags only, so <string>5</string> is refused. An empty node
    // gives false, which lets callers treat missing and malformed in one test.
    static bool readNumber(pugi::xml_node value, float& out) {
        return value && (isNamed(value, "real") || isNamed(value, "integer")) &&
               parseNumberText(value.text().get(), out);
    }

    // A missing setting keeps Box2D's default; one that is present must be a number.
    bool readOptionalNumber(const std::string& where, pugi::xml_node dict, const char* key, float& out) {
        pugi::xml_node value = dictValue(dict, key);
        if (value && !readNumber(value, out)) {
            return fail(where + ": \"" + key + "\" is not a number");
        }
        return true;
    }

    // Reads one setting of the collision filter; a missing key keeps Box2D's default. Going
    // through float loses nothing, since it holds every 16-bit whole number exactly. The range is
    // checked before the cast, because converting a value that does not fit is undefined: for the
    // category bits 65535 passes, while 65536, 1.5 and -1 are refused.
    template <class Bits>
    bool readFilterBits(const std::string& where, pugi::xml_node dict, const char* key, long lowest,
                        long highest, Bits& out) {
        pugi::xml_node value = dictValue(dict, key);
        if (!value) {
            return true;
        }
        float number = 0.0f;
        if (!readNumber(value, number) || number != std::floor(number) ||
            number < static_cast<float>(lowest) || number > static_cast<float>(highest)) {
            return fail(where + ": \"" + key + "\" is not a whole number from " + std::to_string(lowest) +
                        " to " + std::to_string(highest));
        }
        out = static_cast<Bits>(number);
        return true;
    }

    // Empty means that no fault has been found yet; fail() relies on this to keep the first one.
    std::string error_;
    std::vector<std::string> leftOut_;
};

} // namespace

bool readShapeFile(std::string_view xmlText, const std::string& fileName, ShapeSet& out) {
    ShapeFileParser parser;
    ShapeSet shapes;
    if (!parser.parse(xmlText, shapes)) {
        STAGE_LOG_WARN(kLogTag, "%s: %s; no shapes loaded from it", fileName.c_str(), parser.error().c_str());
        return false;
    }
    // Logged after parsing succeeded, so a refused file gives its one line and no list of pieces.
    for (const std::string& piece : parser.leftOut()) {
        STAGE_LOG_WARN(kLogTag, "%s: %s; Box2D cannot use it, so it is left out", fileName.c_str(),
                       piece.c_str());
    }
    // Replaces shapes of the same name and leaves the others in out alone.
    for (auto& [name, shape] : shapes) {
        out[name] = std::move(shape);
    }
    return true;
}

} // namespace stage

// A body-shape file on any bytes: read, every shape it holds put on a body of a Box2D world, and
// the world stepped, as the board does with the bubble, gem and jar shapes.

#include "FuzzFiles.h"
#include "stage/physics/ShapeCache.h"

#include <box2d/box2d.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = fuzz::writeScratchFile("box2d/shapes.plist", data, size);
    stage::ShapeCache& cache = stage::ShapeCache::getInstance();
    cache.removeAll();
    stage::ShapeSet shapes;
    if (!stage::readShapeFile(std::string_view(reinterpret_cast<const char*>(data), size), path, shapes) ||
        !cache.addShapesWithFile(path)) {
        return 0;
    }
    b2World world(b2Vec2(0.0f, -15.0f));
    b2BodyDef ground;
    ground.type = b2_staticBody;
    b2BodyDef falling;
    falling.type = b2_dynamicBody;
    falling.position.Set(0.0f, 2.0f);
    for (const auto& [name, shape] : shapes) {
        static_cast<void>(cache.anchorPointForShape(name));
        static_cast<void>(cache.addFixturesToBody(world.CreateBody(&ground), name));
        static_cast<void>(cache.addFixturesToBody(world.CreateBody(&falling), name));
    }
    for (int step = 0; step < 3; ++step) {
        world.Step(1.0f / 60, 12, 1);
    }
    return 0;
}

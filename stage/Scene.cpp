/*
 * Creates a scene that takes the window's size from the director and is anchored at its centre.
 */
#include "stage/Scene.h"

#include "stage/Director.h"

namespace stage {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace stage

#pragma once
// The root of what the director shows: a node as large as the window, anchored at its centre.

#include "stage/Node.h"

namespace stage {

/// A scene; the director runs one at a time.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace stage

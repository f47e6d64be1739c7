#pragma once
// A running scene on the null backend and frames of a fixed length, for the framework's tests of
// timing, actions and lifetimes.

#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <memory>

namespace stagetest {

/// One frame at 60 frames a second.
constexpr float kFrame = 1.0f / 60.0f;

/// Runs count frames of dt seconds each.
inline void runFrames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
        stage::Director::getInstance().mainLoopWithDelta(dt);
    }
}

/// A node that reports its destruction, for lifetime tests.
class TrackedNode : public stage::Node {
public:
    static TrackedNode* create(bool* destroyed) {
        TrackedNode* node = stage::createAutoreleased<TrackedNode>();
        if (node) {
            node->destroyed_ = destroyed;
        }
        return node;
    }
    ~TrackedNode() override {
        if (destroyed_) {
            *destroyed_ = true;
        }
    }

private:
    bool* destroyed_ = nullptr;
};

/// Installs a null backend and runs an empty scene; resets the director afterwards.
class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<stage::NullBackend>();
        backend_ = backend.get();
        stage::Director::getInstance().setBackend(std::move(backend));
        scene_ = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene_);
    }
    void TearDown() override { stage::Director::getInstance().reset(); }

    /// A new node in the running scene.
    stage::Node* addNode() {
        stage::Node* node = stage::Node::create();
        scene_->addChild(node);
        return node;
    }

    stage::NullBackend* backend_ = nullptr;
    stage::Scene* scene_ = nullptr;
};

} // namespace stagetest

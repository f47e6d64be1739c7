// The cost of a level's frame on the heaviest board we have: fixtures/Level/Level_9001.json, a field
// 200 rows deep with every special kind in it and six furballs in the bottom field. Red shots fired
// straight up cut one 10-row block of bubbles after the other (see fixtures/make_heavy_level.py), and
// only the frames in which cut-off bubbles are falling are measured: the cut itself, the pops, the
// falling bodies meeting furballs and jars, and the field moving down with new bodies.
//
// Three figures per falling frame, from the same play:
//   board_update     the level scene's frame update (level controller, board with its physics step,
//                    scrolling, rules, aim line and launcher, head-up display, queued sound);
//   whole_frame      the director's whole frame (the above plus animations, actions and drawing on
//                    the null renderer);
//   bare_box2d_step  b2World::Step(1/60, 12, 1) of a copy of the board's world taken at the start of
//                    the frame: the same bodies, fixtures, joints and velocities, without the game's
//                    contact listener. The copy is stepped once before the timed step so that its
//                    contacts exist and are warm-started, as the board's own are.
// The board's world itself is not stepped apart from the board: an extra step would change the play.

#include "app/GameBubbleScene.h"
#include "board/Bubble.h"
#include "board/BoardTags.h"
#include "board/ContactListener.h"
#include "board/Launcher.h"
#include "board/MapLayer.h"
#include "data/GlobalData.h"
#include "field/DownBubbleLayer.h"
#include "field/MoveBubbleLayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/LevelAssets.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/RefPtr.h"
#include "stage/Scheduler.h"
#include "stage/UserDefault.h"
#include "stage/backend/null/NullBackend.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr int kHeavyLevel = 9001;
constexpr float kFrameTime = 1.0f / 60.0f;
// Blocks the level file hangs one under the other; each shot cuts one.
constexpr int kCutsPerLevel = 15;
// A shot that has cut nothing after this many frames means the play went off the plan.
constexpr int kFramesForACut = 600;
// Frames to open the level and run its intro, at most.
constexpr int kFramesToOpen = 4000;
constexpr int kFurballs = 6;
// Straight up from the launcher (360, 344), through the channel between the halves of each block.
const stage::Vec2 kAimPoint{360.0f, 1000.0f};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string resourcesFolder() {
    if (const char* folder = std::getenv("QUELLMOOR_RESOURCES"); folder && *folder) {
        return folder;
    }
    return QUELLMOOR_BINARY_DIR "/Resources";
}

/// Runs the level scene's frame update in the place the scheduler gives it, and times it.
class TimedSceneUpdate : public stage::Node {
public:
    using Node::init;
    /// Times the updates of layer, which must outlive this node's scheduling.
    bool init(GameBubbleScene* layer) {
        layer_ = layer;
        return Node::init() && layer_;
    }
    void update(float dt) override {
        const Clock::time_point start = Clock::now();
        layer_->update(dt);
        lastSeconds_ = secondsSince(start);
    }
    /// Seconds the last update took.
    double lastSeconds() const { return lastSeconds_; }

private:
    GameBubbleScene* layer_ = nullptr;
    double lastSeconds_ = 0.0;
};

/// A copy of source's bodies, fixtures and joints in a new world with the same settings, and no
/// listeners; null when source holds a joint kind the board does not use (spring or weld). Source
/// is only read (Box2D's joint accessors are not const).
std::unique_ptr<b2World> copyWorld(b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetAllowSleeping(source.GetAllowSleeping());
    copy->SetWarmStarting(source.GetWarmStarting());
    copy->SetContinuousPhysics(source.GetContinuousPhysics());
    copy->SetSubStepping(source.GetSubStepping());

    std::unordered_map<const b2Body*, b2Body*> copies;
    for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        def.linearDamping = body->GetLinearDamping();
        def.angularDamping = body->GetAngularDamping();
        def.allowSleep = body->IsSleepingAllowed();
        def.awake = body->IsAwake();
        def.fixedRotation = body->IsFixedRotation();
        def.bullet = body->IsBullet();
        def.enabled = body->IsEnabled();
        def.gravityScale = body->GetGravityScale();
        b2Body* twin = copy->CreateBody(&def);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.restitutionThreshold = fixture->GetRestitutionThreshold();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.isSensor = fixture->IsSensor();
            fixtureDef.filter = fixture->GetFilterData();
            twin->CreateFixture(&fixtureDef);
        }
        if (def.type == b2_dynamicBody) {
            // Launcher bubbles carry a mass set by hand (their fixtures have no density).
            b2MassData mass;
            body->GetMassData(&mass);
            twin->SetMassData(&mass);
        }
        copies[body] = twin;
    }

    for (b2Joint* joint = source.GetJointList(); joint; joint = joint->GetNext()) {
        b2Body* a = copies.at(joint->GetBodyA());
        b2Body* b = copies.at(joint->GetBodyB());
        if (joint->GetType() == e_distanceJoint) {
            const auto* spring = static_cast<const b2DistanceJoint*>(joint);
            b2DistanceJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = spring->GetLocalAnchorA();
            def.localAnchorB = spring->GetLocalAnchorB();
            def.length = spring->GetLength();
            def.minLength = spring->GetMinLength();
            def.maxLength = spring->GetMaxLength();
            def.stiffness = spring->GetStiffness();
            def.damping = spring->GetDamping();
            def.collideConnected = spring->GetCollideConnected();
            copy->CreateJoint(&def);
        } else if (joint->GetType() == e_weldJoint) {
            const auto* weld = static_cast<const b2WeldJoint*>(joint);
            b2WeldJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = weld->GetLocalAnchorA();
            def.localAnchorB = weld->GetLocalAnchorB();
            def.referenceAngle = weld->GetReferenceAngle();
            def.stiffness = weld->GetStiffness();
            def.damping = weld->GetDamping();
            def.collideConnected = weld->GetCollideConnected();
            copy->CreateJoint(&def);
        } else {
            return nullptr;
        }
    }
    return copy;
}

/// What one measured frame cost, in seconds, and what the world held at its end.
struct FrameFigures {
    double boardUpdate = 0.0;
    double wholeFrame = 0.0;
    double bareStep = 0.0; ///< 0 unless asked for
    int bodies = 0;
    int fallingBodies = 0;
};

/// The heavy level in play on the null backend, shot after shot, kept across benchmark runs.
class FallingBranchPlay {
public:
    /// Sets up the framework and the game's data, and opens the level; false with the reason.
    [[nodiscard]] bool start(std::string& whyNot) {
        if (started_) {
            return true;
        }
        stage::setLogLevel(stage::LogLevel::Warning);
        stage::Director& director = stage::Director::getInstance();
        auto backend = std::make_unique<stage::NullBackend>(stage::Size{720, 1280});
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
        director.setFixedTimeStep(kFrameTime);
        stage::FileUtils::getInstance().setSearchPaths({QUELLMOOR_BENCH_FIXTURES, resourcesFolder()});
        stage::UserDefault::getInstance().setFilePath("/tmp/quellmoor-bench-board-settings.json");
        srand48(7);
        GlobalData& global = *GlobalData::sharedGlobalData();
        global.setIsSideBar(false);
        global.setPlayAreaWidth(720.0f);
        if (!preloadLevelAssets()) {
            whyNot = "the level's animation files did not all load: build quellmoor_resources or set "
                     "QUELLMOOR_RESOURCES";
            return false;
        }
        started_ = openLevel(whyNot);
        return started_;
    }

    /// Plays on until a frame ends with cut-off bubbles falling and gives that frame's figures;
    /// with withBareStep, also the bare physics step of a copy of the world taken before the frame.
    [[nodiscard]] bool nextFallingFrame(bool withBareStep, FrameFigures& out, std::string& whyNot) {
        for (int frame = 0; frame < kFramesForACut * 2; ++frame) {
            if (cutsThisLevel_ == kCutsPerLevel && !shotFlying_ && !openLevel(whyNot)) {
                return false;
            }
            if (!shotFlying_ && readyToShoot()) {
                tap(kAimPoint);
                shotFlying_ = true;
                fallSeen_ = false;
                framesSinceShot_ = 0;
            }
            const FrameFigures figures = runFrame(withBareStep && shotFlying_);
            if (getenv("DIAGP") && fallSeen_) { for (b2Body* body = board_->getWorld()->GetBodyList(); body; body = body->GetNext()) { const Bubble* b = ContactListener::bubbleOf(ContactListener::nodeOf(body)); if (b && b->getIsfall()) fprintf(stderr, "(%.0f,%.0f v%.1f,%.1f %s %s) ", body->GetPosition().x*32, body->GetPosition().y*32, body->GetLinearVelocity().x, body->GetLinearVelocity().y, b->getData().key.c_str(), body->IsAwake()?"aw":"sl"); } fprintf(stderr, "\n"); }
            if (getenv("DIAGF") && shotFlying_) fprintf(stderr, "F %d fall %d bodies %d us %.0f\n", framesSinceShot_, figures.fallingBodies, figures.bodies, figures.boardUpdate*1e6);
            if (figures.fallingBodies > 0) {
                if (shotFlying_ && !fallSeen_) {
                    fprintf(stderr, "DIAG cut %d after %d frames: bodies %d falling %d grid %zu\n", cutsThisLevel_ + 1, framesSinceShot_, figures.bodies, figures.fallingBodies, board_->grid().bubbles().size());
                    fallSeen_ = true;
                    ++cutsThisLevel_;
                }
                out = figures;
                return true;
            }
            if (shotFlying_ && fallSeen_) fprintf(stderr, "DIAG fall over, grid %zu\n", board_->grid().bubbles().size());
            if (shotFlying_ && (fallSeen_ || ++framesSinceShot_ > kFramesForACut)) {
                if (!fallSeen_) {
                    STAGE_LOG_WARN("bench", "Level/Level_%d.json: shot %d cut nothing; the level starts again",
                                   kHeavyLevel, cutsThisLevel_ + 1);
                    cutsThisLevel_ = kCutsPerLevel;
                }
                shotFlying_ = false;
            }
        }
        whyNot = "no bubble fell for " + std::to_string(kFramesForACut * 2) + " frames";
        return false;
    }

private:
    /// A new level scene (replacing the last), run through its intro, with furballs in place.
    bool openLevel(std::string& whyNot) {
        stage::Director& director = stage::Director::getInstance();
        if (timer_) {
            director.getScheduler().unscheduleUpdate(timer_.get());
            timer_ = nullptr;
        }
        UserData::sharedUserData()->setCurrentLevel(kHeavyLevel);
        stage::Scene* scene = GameBubbleScene::scene();
        auto* layer = dynamic_cast<GameBubbleScene*>(scene->getChildByTag(kGameBubbleSceneTag));
        controller_ = layer ? layer->getGameLayer() : nullptr;
        board_ = controller_ ? controller_->getBoard() : nullptr;
        if (!board_) {
            whyNot = "Level/Level_9001.json: the level scene could not be built";
            return false;
        }
        if (director.getRunningScene()) {
            director.replaceScene(scene);
        } else {
            director.runWithScene(scene);
        }
        director.mainLoop();
        layer->unscheduleUpdate();
        timer_ = stage::RefPtr<TimedSceneUpdate>(stage::createAutoreleased<TimedSceneUpdate>(layer));
        director.getScheduler().scheduleUpdate(timer_.get(), 0, false);

        for (int frame = 0; frame < kFramesToOpen && !readyToShoot(); ++frame) {
            director.mainLoop();
        }
        if (!readyToShoot() || !board_->getDownLayer()) {
            whyNot = "Level/Level_9001.json: the intro did not end in " + std::to_string(kFramesToOpen) + " frames";
            return false;
        }
        // As after six successful shots: one furball in every slot.
        for (int i = 0; i < kFurballs; ++i) {
            board_->getDownLayer()->addMaoQiu();
        }
        cutsThisLevel_ = 0;
        shotFlying_ = false;
        fprintf(stderr, "DIAG level open, grid %zu frames %u\n", board_->grid().bubbles().size(), director.getTotalFrames());
        return true;
    }

    /// The launcher is loaded and still, the field is at rest and nothing falls or pops.
    bool readyToShoot() const {
        const Launcher& launcher = board_->launcher();
        const Bubble* shot = launcher.getCurrentShot();
        if (!board_->getIsSetUpFinished() || !controller_->getAllInited() || !shot || launcher.getLauncherBusy() ||
            !launcher.getIsLauncherReady() || shot->getActionByTag(kLauncherMoveActionTag) ||
            board_->getMoveLayer()->getIsMoving()) {
            return false;
        }
        for (b2Body* body = board_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            const Bubble* b = ContactListener::bubbleOf(ContactListener::nodeOf(body));
            if (b && (b->getIsMoving() || b->getIsWaitRemove() || b->getIsShanDianRemoving() || b->getIsfall())) {
                return false;
            }
        }
        for (const stage::Node* child : board_->getBubbleContainer()->getChildren()) {
            if (child->getTag() == kRemovingBubbleTag) {
                return false;
            }
        }
        return true;
    }

    /// A finger down and up at p (board coordinates) in the next frame, as the host sends it.
    void tap(const stage::Vec2& p) {
        stage::InputEvent event;
        event.touchId = 0;
        event.windowPoint = p * stage::Director::getInstance().getContentScale();
        event.type = stage::InputEvent::Type::TouchBegan;
        backend_->queueEvent(event);
        event.type = stage::InputEvent::Type::TouchEnded;
        backend_->queueEvent(event);
    }

    FrameFigures runFrame(bool withBareStep) {
        FrameFigures figures;
        if (withBareStep) {
            std::unique_ptr<b2World> copy = copyWorld(*board_->getWorld());
            if (copy) {
                copy->Step(kFrameTime, 12, 1);
                const Clock::time_point start = Clock::now();
                copy->Step(kFrameTime, 12, 1);
                figures.bareStep = secondsSince(start);
            }
        }
        const Clock::time_point start = Clock::now();
        stage::Director::getInstance().mainLoop();
        figures.wholeFrame = secondsSince(start);
        figures.boardUpdate = timer_->lastSeconds();
        // The null audio device keeps every call; a long run would only grow it.
        backend_->nullAudio().clearCalls();

        for (b2Body* body = board_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            ++figures.bodies;
            const Bubble* b = ContactListener::bubbleOf(ContactListener::nodeOf(body));
            if (b && b->getIsfall()) {
                ++figures.fallingBodies;
            }
        }
        return figures;
    }

    bool started_ = false;
    stage::NullBackend* backend_ = nullptr;
    GameBubbleshooterLayer* controller_ = nullptr;
    MapLayer* board_ = nullptr;
    stage::RefPtr<TimedSceneUpdate> timer_;
    int cutsThisLevel_ = 0;
    bool shotFlying_ = false;
    bool fallSeen_ = false;
    int framesSinceShot_ = 0;
};

FallingBranchPlay& play() {
    static FallingBranchPlay instance;
    return instance;
}

enum class Figure { BoardUpdate, WholeFrame, BareStep };

void BM_FallingBranch(benchmark::State& state, Figure figure) {
    std::string whyNot;
    if (!play().start(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    double worst = 0.0;
    double bodies = 0.0;
    double falling = 0.0;
    for (auto _ : state) {
        FrameFigures frame;
        if (!play().nextFallingFrame(figure == Figure::BareStep, frame, whyNot)) {
            state.SkipWithError(whyNot.c_str());
            break;
        }
        const double seconds = figure == Figure::BoardUpdate  ? frame.boardUpdate
                               : figure == Figure::WholeFrame ? frame.wholeFrame
                                                              : frame.bareStep;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        bodies += frame.bodies;
        falling += frame.fallingBodies;
    }
    state.counters["bodies"] = benchmark::Counter(bodies, benchmark::Counter::kAvgIterations);
    state.counters["falling"] = benchmark::Counter(falling, benchmark::Counter::kAvgIterations);
    state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK_CAPTURE(BM_FallingBranch, board_update, Figure::BoardUpdate)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FallingBranch, whole_frame, Figure::WholeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FallingBranch, bare_box2d_step, Figure::BareStep)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

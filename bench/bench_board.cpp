// The cost of a level's frame on the heaviest board we have: fixtures/Level/Level_9001.json, a field
// 200 rows deep with every special kind in it and six furballs in the bottom field. Red shots fired
// straight up cut one 10-row block of bubbles after the other (see fixtures/make_heavy_level.py), and
// only the frames in which cut-off bubbles are falling are measured: the cut itself, the pops, the
// falling bodies meeting furballs and jars, and the field moving down with new bodies.
//
// Every repetition of every benchmark plays the level from its start through all fifteen cuts (fewer
// when QUELLMOOR_BENCH_CUTS says so), with the same random seed, so the three figures are taken over
// the same frames:
//   board_update     the level scene's frame update (level controller, board with its physics step,
//                    scrolling, rules, aim line and launcher, head-up display, queued sound);
//   whole_frame      the director's whole frame (the above plus animations, actions and drawing on
//                    the null renderer);
//   bare_box2d_step  b2World::Step(1/60, 12, 1) of a copy of the board's world taken at the start of
//                    the frame: the same bodies, fixtures, joints and velocities, without the game's
//                    contact listener (fallen bubbles, which the listener lets pass through each
//                    other, get a filter group instead). The copy is stepped once before the timed
//                    step so that its contacts exist and are warm-started, as the board's own are.
// The board's world itself is not stepped apart from the board: an extra step would change the play.
// One iteration is one falling frame; a dry run before the benchmarks counts them. Apart from them,
//   BM_CuttingFrame/simulated_frame  the director's whole frame, with drawing off as in the
//                    simulation mode, of only the frames in which a shot cuts its block off (the
//                    attach, the pops, the fall check and the cut-off bubbles turned loose), over
//                    three plays; worst_us is the slowest of them, and worst_median_us the
//                    slowest cut when each of the fifteen is taken at its median over the plays:
//                    on a shared machine a single frame can be slowed by others, the median of a
//                    cut that recurs in every play much less so.
// and two parts of the cut on their own, on the heavy board as the level opens:
//   BM_CutOffSearch  one search for the cut-off cells of the whole field (nothing is cut off);
//   BM_PopBurst      one pop burst from its start to its end: put together on the board, then
//                    the action manager's frames until it has gone (the board's own actions too).

#include "app/GameBubbleScene.h"
#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/ContactListener.h"
#include "board/Launcher.h"
#include "board/MapLayer.h"
#include "board/PopBurst.h"
#include "data/GlobalData.h"
#include "field/DownBubbleLayer.h"
#include "field/MoveBubbleLayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/LevelAssets.h"
#include "profile/UserData.h"
#include "rules/GridSearch.h"
#include "stage/ActionManager.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/RefPtr.h"
#include "stage/ReleasePool.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/UserDefault.h"
#include "stage/backend/null/NullBackend.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kHeavyLevel = 9001;
constexpr float kFrameTime = 1.0f / 60.0f;
// Blocks the level file hangs one under the other; each shot cuts one.
constexpr int kBlocks = 15;
// A shot that has cut nothing after this many frames means the play went off the plan.
constexpr int kFramesForACut = 600;
// Frames to open the level and run its intro, at most.
constexpr int kFramesToOpen = 4000;
constexpr int kFurballs = 6;
constexpr long kSeed = 7;
// Straight up from the launcher (360, 344), through the channel between the halves of each block.
const stage::Vec2 kAimPoint{360.0f, 1000.0f};

// The thread's own CPU time: the machine the benchmarks run on is shared, and the time another
// process holds the core would otherwise be counted to whichever frame it interrupted.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsSince(double start) {
    return threadSeconds() - start;
}

/// Cuts in one play: all blocks, or fewer for a short run under a profiler
/// (QUELLMOOR_BENCH_CUTS=2 valgrind --tool=callgrind bench_board ...).
int cutsPerPlay() {
    const char* text = std::getenv("QUELLMOOR_BENCH_CUTS");
    const int cuts = text ? std::atoi(text) : kBlocks;
    return cuts >= 1 && cuts <= kBlocks ? cuts : kBlocks;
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
        const double start = threadSeconds();
        layer_->update(dt);
        lastSeconds_ = secondsSince(start);
    }
    /// Seconds the last update took.
    double lastSeconds() const { return lastSeconds_; }

private:
    GameBubbleScene* layer_ = nullptr;
    double lastSeconds_ = 0.0;
};

// Fallen bubbles pass through each other: the board disables their contacts in PreSolve, the copy,
// which has no listener, keeps them apart with a filter group of their own.
constexpr int16 kFallenGroup = -1;

bool isFallenBubble(b2Body* body) {
    const Bubble* bubble = ContactListener::bubbleOf(ContactListener::nodeOf(body));
    return bubble && bubble->getIsfall();
}

/// A copy of source's bodies, fixtures and joints in a new world with the same settings, and no
/// listeners; null when source holds a joint kind the board does not use (spring or weld). Source
/// is only read (Box2D's accessors are not all const).
std::unique_ptr<b2World> copyWorld(b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetAllowSleeping(source.GetAllowSleeping());
    copy->SetWarmStarting(source.GetWarmStarting());
    copy->SetContinuousPhysics(source.GetContinuousPhysics());
    copy->SetSubStepping(source.GetSubStepping());

    std::unordered_map<const b2Body*, b2Body*> copies;
    for (b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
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
        const bool fallen = isFallenBubble(body);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.restitutionThreshold = fixture->GetRestitutionThreshold();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.isSensor = fixture->IsSensor();
            fixtureDef.filter = fixture->GetFilterData();
            if (fallen) {
                fixtureDef.filter.groupIndex = kFallenGroup;
            }
            twin->CreateFixture(&fixtureDef);
        }
        if (def.type == b2_dynamicBody) {
            // Some bodies carry a mass that is not their fixtures' (launcher bubbles, fallen bubbles).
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
    int contacts = 0;
    int fallingBodies = 0; ///< cut-off bubbles still on their way
    bool cut = false;      ///< the frame in which the shot cut its block off
};

/// What asking for the next falling frame gave.
enum class Next { Frame, PlayOver, Failed };

/// The heavy level in play on the null backend, cut after cut.
class FallingBranchPlay {
public:
    FallingBranchPlay() = default;
    FallingBranchPlay(const FallingBranchPlay&) = delete;
    FallingBranchPlay& operator=(const FallingBranchPlay&) = delete;
    /// Stops the level scene and the framework.
    ~FallingBranchPlay() {
        stopTiming();
        stage::Director::getInstance().reset();
    }

    /// Sets up the framework and the game's data; false with the reason.
    [[nodiscard]] bool setUp(std::string& whyNot) {
        stage::setLogLevel(stage::LogLevel::Warning);
        stage::Director& director = stage::Director::getInstance();
        auto backend = std::make_unique<stage::NullBackend>(stage::Size{720, 1280});
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
        director.setFixedTimeStep(kFrameTime);
        stage::FileUtils::getInstance().setSearchPaths({QUELLMOOR_BENCH_FIXTURES, resourcesFolder()});
        stage::UserDefault::getInstance().setFilePath("/tmp/quellmoor-bench-board-settings.json");
        GlobalData& global = *GlobalData::sharedGlobalData();
        global.setIsSideBar(false);
        global.setPlayAreaWidth(720.0f);
        if (!preloadLevelAssets()) {
            whyNot = "the level's animation files did not all load: build quellmoor_resources or set "
                     "QUELLMOOR_RESOURCES";
            return false;
        }
        return true;
    }

    /// Opens the level afresh (replacing the last one) with the same seed, runs its intro and puts
    /// a furball in every slot; false with the reason.
    [[nodiscard]] bool restart(std::string& whyNot) {
        stage::Director& director = stage::Director::getInstance();
        stopTiming();
        if (director.getRunningScene()) {
            // As the game opens a level: once the last one has gone, whose exit empties the
            // texture cache, so that the new level's pictures are read while it opens.
            director.replaceScene(stage::Scene::create());
            director.mainLoop();
        }
        srand48(kSeed);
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
            whyNot = "Level/Level_9001.json: the intro did not end in " + std::to_string(kFramesToOpen) +
                     " frames";
            return false;
        }
        // As after six successful shots: one furball in every slot.
        for (int i = 0; i < kFurballs; ++i) {
            board_->getDownLayer()->addMaoQiu();
        }
        cuts_ = 0;
        shotFlying_ = false;
        return true;
    }

    /// The board in play (after restart()).
    MapLayer* board() const { return board_; }

    /// The blocks cut off so far in this play.
    int cutsSoFar() const { return cuts_; }

    /// Plays on until a frame ends with cut-off bubbles falling and gives that frame's figures;
    /// with withBareStep, also the bare physics step of a copy of the world taken before the frame.
    /// PlayOver once the last cut's bubbles have landed.
    [[nodiscard]] Next nextFallingFrame(bool withBareStep, FrameFigures& out, std::string& whyNot) {
        for (int frame = 0; frame < kFramesForACut * 2; ++frame) {
            if (!shotFlying_ && cuts_ == cutsPerPlay_) {
                return Next::PlayOver;
            }
            if (!shotFlying_ && readyToShoot()) {
                tap(kAimPoint);
                shotFlying_ = true;
                fallSeen_ = false;
                framesSinceShot_ = 0;
            }
            FrameFigures figures = runFrame(withBareStep && shotFlying_);
            if (figures.fallingBodies > 0) {
                if (shotFlying_ && !fallSeen_) {
                    fallSeen_ = true;
                    ++cuts_;
                    figures.cut = true;
                }
                out = figures;
                return Next::Frame;
            }
            if (shotFlying_ && fallSeen_) {
                shotFlying_ = false;
            } else if (shotFlying_ && ++framesSinceShot_ > kFramesForACut) {
                whyNot = "Level/Level_9001.json: shot " + std::to_string(cuts_ + 1) + " cut nothing in " +
                         std::to_string(kFramesForACut) + " frames";
                return Next::Failed;
            }
        }
        whyNot = "no shot could be fired for " + std::to_string(kFramesForACut * 2) + " frames";
        return Next::Failed;
    }

private:
    void stopTiming() {
        if (timer_) {
            stage::Director::getInstance().getScheduler().unscheduleUpdate(timer_.get());
            timer_ = nullptr;
        }
    }

    /// The launcher is loaded and still, the field is at rest and nothing falls or pops.
    bool readyToShoot() const {
        const Launcher& launcher = board_->launcher();
        const Bubble* shot = launcher.getCurrentShot();
        if (!board_->getIsSetUpFinished() || !controller_->getAllInited() || !shot ||
            launcher.getLauncherBusy() || !launcher.getIsLauncherReady() ||
            shot->getActionByTag(kLauncherMoveActionTag) || board_->getMoveLayer()->getIsMoving()) {
            return false;
        }
        for (b2Body* body = board_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            const Bubble* b = ContactListener::bubbleOf(ContactListener::nodeOf(body));
            const bool falling = b && b->getIsfall() && body->IsAwake();
            if (b && (b->getIsMoving() || b->getIsWaitRemove() || b->getIsShanDianRemoving() || falling)) {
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
            if (std::unique_ptr<b2World> copy = copyWorld(*board_->getWorld())) {
                copy->Step(kFrameTime, 12, 1);
                const double start = threadSeconds();
                copy->Step(kFrameTime, 12, 1);
                figures.bareStep = secondsSince(start);
            }
        }
        const double start = threadSeconds();
        stage::Director::getInstance().mainLoop();
        figures.wholeFrame = secondsSince(start);
        figures.boardUpdate = timer_->lastSeconds();
        // The null audio device keeps every call; a long run would only grow it.
        backend_->nullAudio().clearCalls();

        b2World& world = *board_->getWorld();
        figures.contacts = world.GetContactCount();
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            ++figures.bodies;
            const Bubble* b = ContactListener::bubbleOf(ContactListener::nodeOf(body));
            // A cut-off bubble that has come to rest somewhere (asleep) no longer falls.
            if (b && b->getIsfall() && body->IsAwake()) {
                ++figures.fallingBodies;
            }
        }
        return figures;
    }

    stage::NullBackend* backend_ = nullptr;
    GameBubbleshooterLayer* controller_ = nullptr;
    MapLayer* board_ = nullptr;
    stage::RefPtr<TimedSceneUpdate> timer_;
    const int cutsPerPlay_ = cutsPerPlay();
    int cuts_ = 0;
    bool shotFlying_ = false;
    bool fallSeen_ = false;
    int framesSinceShot_ = 0;
};

enum class Figure { BoardUpdate, WholeFrame, BareStep, CutFrame };

/// One repetition: the play from its start, one falling frame per iteration (a longer run goes on
/// into a new play); for CutFrame one iteration is the frame that cuts a block off, with drawing off.
void measureFallingFrames(benchmark::State& state, FallingBranchPlay* play, Figure figure) {
    std::string whyNot;
    if (!play->restart(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    // The cut is timed as the simulation mode runs it: nothing drawn.
    stage::Director::getInstance().setDrawingEnabled(figure != Figure::CutFrame);
    double worst = 0.0;
    std::vector<std::vector<double>> byCut(static_cast<std::size_t>(kBlocks));
    double bodies = 0.0;
    double contacts = 0.0;
    double falling = 0.0;
    for (auto _ : state) {
        FrameFigures frame;
        Next next = Next::Frame;
        do {
            next = play->nextFallingFrame(figure == Figure::BareStep, frame, whyNot);
            if (next == Next::PlayOver) {
                next = play->restart(whyNot)
                           ? play->nextFallingFrame(figure == Figure::BareStep, frame, whyNot)
                           : Next::Failed;
            }
        } while (figure == Figure::CutFrame && next == Next::Frame && !frame.cut);
        if (next != Next::Frame) {
            state.SkipWithError(whyNot.c_str());
            break;
        }
        const double seconds = figure == Figure::BoardUpdate ? frame.boardUpdate
                               : figure == Figure::BareStep  ? frame.bareStep
                                                             : frame.wholeFrame;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        if (figure == Figure::CutFrame) {
            byCut[static_cast<std::size_t>(play->cutsSoFar() - 1)].push_back(seconds);
        }
        bodies += frame.bodies;
        contacts += frame.contacts;
        falling += frame.fallingBodies;
    }
    state.counters["bodies"] = benchmark::Counter(bodies, benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
    state.counters["falling"] = benchmark::Counter(falling, benchmark::Counter::kAvgIterations);
    state.counters["worst_us"] = worst * 1e6;
    if (figure == Figure::CutFrame) {
        double worstMedian = 0.0;
        for (std::vector<double>& times : byCut) {
            if (!times.empty()) {
                std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
                worstMedian = std::max(worstMedian, times[times.size() / 2]);
            }
        }
        state.counters["worst_median_us"] = worstMedian * 1e6;
    }
    stage::Director::getInstance().setDrawingEnabled(true);
}

void measureCutOffSearch(benchmark::State& state, FallingBranchPlay* play) {
    std::string whyNot;
    if (!play->restart(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    const BubbleGrid& grid = play->board()->grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cutOffCells(grid));
    }
    state.counters["bubbles"] = static_cast<double>(grid.bubbles().size());
}

void measurePopBurst(benchmark::State& state, FallingBranchPlay* play) {
    std::string whyNot;
    if (!play->restart(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    MapLayer* board = play->board();
    stage::ActionManager& actions = stage::Director::getInstance().getActionManager();
    for (auto _ : state) {
        playPopBurst(board, stage::Vec2{360.0f, 700.0f}, popBurstColour("3"));
        while (board->getChildByTag(kPopBurstTag)) {
            actions.update(kFrameTime);
        }
        stage::ReleasePool::current().drain();
    }
}

/// The falling frames of one whole play, or 0 with the reason.
long countFallingFrames(FallingBranchPlay& play, std::string& whyNot) {
    if (!play.restart(whyNot)) {
        return 0;
    }
    long frames = 0;
    FrameFigures figures;
    for (;;) {
        switch (play.nextFallingFrame(false, figures, whyNot)) {
        case Next::Frame:
            ++frames;
            break;
        case Next::PlayOver:
            return frames;
        case Next::Failed:
            return 0;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FallingBranchPlay play;
    std::string whyNot;
    const long frames = play.setUp(whyNot) ? countFallingFrames(play, whyNot) : 0;
    if (frames == 0) {
        std::fprintf(stderr, "bench_board: %s\n", whyNot.c_str());
        return 1;
    }
    const struct {
        const char* name;
        Figure figure;
    } benchmarks[] = {
        {"BM_FallingBranch/board_update", Figure::BoardUpdate},
        {"BM_FallingBranch/whole_frame", Figure::WholeFrame},
        {"BM_FallingBranch/bare_box2d_step", Figure::BareStep},
    };
    for (const auto& b : benchmarks) {
        benchmark::RegisterBenchmark(b.name, measureFallingFrames, &play, b.figure)
            ->UseManualTime()
            ->Iterations(frames)
            ->Unit(benchmark::kMicrosecond);
    }
    // Three plays' cuts: the frame with the fall check, the pops and the bodies turned loose.
    benchmark::RegisterBenchmark("BM_CuttingFrame/simulated_frame", measureFallingFrames, &play,
                                 Figure::CutFrame)
        ->UseManualTime()
        ->Iterations(3L * cutsPerPlay())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CutOffSearch", measureCutOffSearch, &play)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PopBurst", measurePopBurst, &play)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

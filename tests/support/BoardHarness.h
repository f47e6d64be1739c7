#pragma once
// A board on the null backend for the board's and the rules' tests: the game's built resources, a
// small level written for the test, a fixed 1/60 s time step, fingers on the board, and a recorder
// in place of the level controller that hears every report and answers the shot and goal counters.

#include "board/BoardDelegate.h"
#include "board/BoardPhysics.h"
#include "board/Bubble.h"
#include "board/ContactListener.h"
#include "board/LineContainer.h"
#include "board/MapLayer.h"
#include "bridge/OpJni.h"
#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/SharedGameData.h"
#include "data/UpData.h"
#include "field/MoveBubbleLayer.h"
#include "level/LevelAssets.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/Clock.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/Touch.h"
#include "stage/UserDefault.h"
#include "stage/armature/Armature.h"
#include "stage/backend/null/NullBackend.h"
#include "stage/physics/ShapeCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace board_test {

/// Hears what the board reports and keeps the shot and goal counters a level controller would.
class RecordingBoardDelegate : public BoardDelegate {
public:
    int shots = 30;       ///< shots left; reduceBubble takes from it
    int goalNumber = 99;  ///< goal objects needed
    int gainGoal = 0;     ///< goal objects landed
    bool gameWin = false; ///< answered by isGameWin
    stage::Size panel{720, 120};
    bool furballSkill = false;

    std::vector<int> reduced;   ///< every reduceBubble(n)
    std::vector<int> combos;    ///< every gameComb(c)
    std::vector<int> scores;    ///< every addBubbleScore points
    std::vector<int> bigScores; ///< every addBigBubbleScore points
    std::vector<Bubble*> removalsStarted;
    std::vector<Bubble*> removalsShown;
    std::map<std::string, int> cues; ///< sound cue name -> calls
    int gameOvers = 0;
    int starsCovered = 0;

    int cue(const std::string& name) const {
        auto it = cues.find(name);
        return it == cues.end() ? 0 : it->second;
    }
    int totalScore() const {
        int total = 0;
        for (int s : scores) {
            total += s;
        }
        for (int s : bigScores) {
            total += s;
        }
        return total;
    }

    void reduceBubble(int n) override {
        reduced.push_back(n);
        shots -= n;
    }
    int getLaveBubbleNum() const override { return shots; }
    bool isGameWin() const override { return gameWin; }
    int getBallNumber() const override { return shots; }
    int getGainGoalNum() const override { return gainGoal; }
    int getGoalNumber() const override { return goalNumber; }
    stage::Size getUpPannelSize() const override { return panel; }
    void sureRemoveBubble(Bubble* b) override { removalsStarted.push_back(b); }
    void addBubbleScore(int points, const stage::Vec2&, Bubble*) override { scores.push_back(points); }
    void addBigBubbleScore(int points, const stage::Vec2&) override { bigScores.push_back(points); }
    void showRemoveBubble(Bubble* b) override { removalsShown.push_back(b); }
    void popStarNumber() override { ++starsCovered; }
    void gameComb(int combo) override { combos.push_back(combo); }
    void gameOver() override { ++gameOvers; }
    bool useMaoQiuBubbleTool() override {
        ++cues["useMaoQiuBubbleTool"];
        return furballSkill;
    }
    void musicComplete() override { ++cues["complete"]; }
    void musicBubbleRemove() override { ++cues["eliminate"]; }
    void musicShotNotRemove() override { ++cues["noeliminate"]; }
    void musicBubbleDownToBucket() override { ++cues["b_drop_green"]; }
    void musicShotLaveBubble() override { ++cues["bonus"]; }
    void musicGemBreak() override { ++cues["gembreak"]; }
    void musicRockRemove() override { ++cues["rock"]; }
    void musicLightBubbleSpark() override { ++cues["lightning"]; }
    void musicFireEndBubbleSpark() override { ++cues["fire_end"]; }
    void musicBlackHoleBlast() override { ++cues["blackhole"]; }
    void musicCollideMao(MaoQiu*) override { ++cues["b_hit_maoqiu1"]; }
    void musicCollodeBucket() override { ++cues["canhit"]; }
    void musicBombExplode() override { ++cues["bomb"]; }
    void musicFlameBubble() override { ++cues["fire"]; }
    void musicBubbleHitWall() override { ++cues["wallhit"]; }
    void musicSwitchBubble() override { ++cues["switch"]; }
    void musicMaoRemove() override { ++cues["maoremove"]; }
    void musicBubbleDropInBlackHole() override { ++cues["dropinblackhole"]; }
};

/// A level file written for a test.
class LevelBuilder {
public:
    /// One bubble of type key at (row, col).
    LevelBuilder& bubble(int row, int col, const std::string& key, int I = 0, int C = 0,
                         const std::string& F = "N") {
        std::ostringstream s;
        s << R"({"key":")" << key << R"(","x":)" << row << R"(,"y":)" << col << R"(,"T":0,"I":)" << I
          << R"(,"C":)" << C << R"(,"F":")" << F << R"("})";
        bubbles_.push_back(s.str());
        return *this;
    }
    /// Row row from its column 0: keys separated by spaces, "." for an empty cell.
    LevelBuilder& row(int r, const std::string& keys) {
        std::istringstream in(keys);
        std::string key;
        for (int col = 0; in >> key; ++col) {
            if (key != ".") {
                bubble(r, col, key);
            }
        }
        return *this;
    }
    /// Rows first to last, all filled with key.
    LevelBuilder& fill(int first, int last, const std::string& key) {
        for (int r = first; r <= last; ++r) {
            for (int col = 0; col < columnsInRow(r); ++col) {
                bubble(r, col, key);
            }
        }
        return *this;
    }
    /// A tile under (row, col).
    LevelBuilder& tile(int row, int col, const std::string& key = "star") {
        std::ostringstream s;
        s << R"({"key":")" << key << R"(","x":)" << row << R"(,"y":)" << col << R"(,"T":0})";
        tiles_.push_back(s.str());
        return *this;
    }
    /// The launcher's candidate types.
    LevelBuilder& shots(const std::vector<std::string>& keys) {
        shots_ = keys;
        return *this;
    }
    LevelBuilder& goal(int type, int number, const std::string& key) {
        goalType_ = type;
        goalNumber_ = number;
        goalKey_ = key;
        return *this;
    }
    LevelBuilder& stars(int s1, int s2, int s3) {
        stars_[0] = s1;
        stars_[1] = s2;
        stars_[2] = s3;
        return *this;
    }
    LevelBuilder& ballNumber(int n) {
        ballNumber_ = n;
        return *this;
    }

    std::string json() const {
        std::ostringstream s;
        s << R"({"ObjChance":[)";
        for (std::size_t i = 0; i < shots_.size(); ++i) {
            s << (i ? "," : "") << R"({"Key":")" << shots_[i] << R"(","P":10})";
        }
        s << R"(],"bubble":[)" << join(bubbles_) << R"(],"sub":[],"tile":[)" << join(tiles_) << "],";
        s << R"("Star":{"star1":)" << stars_[0] << R"(,"star2":)" << stars_[1] << R"(,"star3":)" << stars_[2]
          << "},";
        s << R"("LevelType":{"Type":)" << goalType_ << R"(,"Number":)" << goalNumber_ << R"(,"Key":")"
          << goalKey_ << R"("},"BallNumber":)" << ballNumber_ << "}";
        return s.str();
    }

private:
    static std::string join(const std::vector<std::string>& parts) {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            out += (i ? "," : "") + parts[i];
        }
        return out;
    }
    std::vector<std::string> bubbles_;
    std::vector<std::string> tiles_;
    std::vector<std::string> shots_{"hong"};
    int goalType_ = 1;
    int goalNumber_ = 99;
    std::string goalKey_ = "hong";
    int stars_[3] = {100, 200, 300};
    int ballNumber_ = 30;
};

/// No shot flies, no pop is pending or playing, the field and the launcher are still.
inline bool boardAtRest(MapLayer& board) {
    for (b2Body* body = board.getWorld()->GetBodyList(); body; body = body->GetNext()) {
        const Bubble* b = ContactListener::bubbleOf(body);
        if (b && (b->getIsMoving() || b->getIsWaitRemove() || b->getIsShanDianRemoving())) {
            return false;
        }
    }
    for (const stage::Node* child : board.getBubbleContainer()->getChildren()) {
        if (child->getTag() == 75687) {
            return false;
        }
    }
    return !board.getMoveLayer()->getIsMoving() && !board.launcher().getLauncherBusy();
}

/// The framework on the null backend at a fixed 1/60 s step, the built resources behind a folder
/// the test writes into, a settings store of its own, and fresh game data with the level assets
/// loaded; all torn down again at the end of the test.
class GameTestEnvironment {
public:
    /// The resources the build assembles.
    static std::string resourcesDir() { return QUELLMOOR_BINARY_DIR "/Resources"; }

    explicit GameTestEnvironment(stage::Size frame = {720, 1280}) {
        auto backend = std::make_unique<stage::NullBackend>(frame);
        backend_ = backend.get();
        stage::Director& director = stage::Director::getInstance();
        director.setBackend(std::move(backend));
        const bool tall = frame.height / frame.width > 1.6f;
        director.setDesignResolutionSize(
            720, 1280, tall ? stage::ResolutionPolicy::FixedWidth : stage::ResolutionPolicy::FixedHeight);
        director.setFixedTimeStep(1.0f / 60.0f);

        char pattern[] = "/tmp/quellmoor-board-XXXXXX";
        tempDir_ = ::mkdtemp(pattern) ? pattern : "/tmp";
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().setSearchPaths({tempDir_, resourcesDir()});
        stage::UserDefault::getInstance().setFilePath(tempDir_ + "/UserDefault.json");
        srand48(7);
        clock_.set(1'000'000);
        stage::setCurrentClock(&clock_);
        destroySharedGameData();

        GlobalData& global = *GlobalData::sharedGlobalData();
        global.setIsSideBar(!tall);
        global.setPlayAreaWidth(tall ? director.getVisibleSize().width : 720.0f);
        if (!preloadLevelAssets()) {
            warnings.push_back("some animation files did not load");
        }
    }

    virtual ~GameTestEnvironment() {
        stage::Director::getInstance().reset();
        stage::setCurrentClock(nullptr);
        stage::NotificationCenter::getInstance().clear();
        stage::ShapeCache::getInstance().reset();
        stage::ArmatureDataManager::getInstance().clear();
        destroySharedGameData();
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
        stage::UserDefault::getInstance().setFilePath(tempDir_ + "/gone.json");
        std::filesystem::remove_all(tempDir_);
    }

    GameTestEnvironment(const GameTestEnvironment&) = delete;
    GameTestEnvironment& operator=(const GameTestEnvironment&) = delete;

    /// Writes text to relativePath in the folder searched first.
    void writeFile(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path path = std::filesystem::path(tempDir_) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    /// Leaves only the game's level files 1 to count in sight (behind the ones written here), so
    /// that a test can ship fewer levels than the game does: the game counts level files up to the
    /// first one missing.
    void hideShippedLevelsAbove(int count) {
        namespace fs = std::filesystem;
        const fs::path view = fs::path(tempDir_) / ".shipped";
        fs::remove_all(view);
        fs::create_directories(view / "Level");
        for (const fs::directory_entry& entry : fs::directory_iterator(resourcesDir())) {
            if (entry.path().filename() != "Level") {
                fs::create_symlink(entry.path(), view / entry.path().filename());
            }
        }
        for (int number = 1; number <= count; ++number) {
            const std::string name = "Level_" + std::to_string(number) + ".json";
            if (fs::exists(fs::path(resourcesDir()) / "Level" / name)) {
                fs::create_symlink(fs::path(resourcesDir()) / "Level" / name, view / "Level" / name);
            }
        }
        stage::FileUtils::getInstance().setSearchPaths({tempDir_, view.string()});
    }
    /// Writes level as the level file of number.
    void writeLevel(const LevelBuilder& level, int number) const {
        writeFile("Level/Level_" + std::to_string(number) + ".json", level.json());
    }

    stage::NullBackend& backend() { return *backend_; }
    /// Moves the clock the sound throttling reads on by one frame.
    void tickClock() { clock_.advance(17); }
    /// Problems met while setting up.
    std::vector<std::string> warnings;

private:
    stage::ManualClock clock_;
    stage::NullBackend* backend_ = nullptr;
    std::string tempDir_;
    std::vector<std::string> savedSearchPaths_;
};

/// A board being played: frames, and waits for it to become playable and to come to rest. The
/// harnesses say how a frame runs and when the set-up is over.
class BoardRunner : public GameTestEnvironment {
public:
    /// settleFrames is how long untilSettled() waits by default.
    BoardRunner(stage::Size frame, int settleFrames)
        : GameTestEnvironment(frame), settleFrames_(settleFrames) {}

    /// Runs n frames of 1/60 s.
    virtual void frames(int n) = 0;

    /// Runs frames until done() or maxFrames have run; true when done() came true.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }

    /// Runs the intro until the launcher is loaded and settled.
    bool untilPlayable(int maxFrames = 1200) {
        return runUntil([this] { return setUpDone() && board->launcher().getCurrentShot(); }, maxFrames) &&
               runUntil([this] { return !board->launcher().getCurrentShot()->getActionByTag(999999); }, 120);
    }

    /// Runs frames until the board has come to rest, for at most the harness's default time.
    bool untilSettled() { return untilSettled(settleFrames_); }
    /// Runs frames until the board has come to rest, for at most maxFrames.
    bool untilSettled(int maxFrames) {
        return runUntil([this] { return boardAtRest(*board); }, maxFrames);
    }

    MapLayer* board = nullptr;

protected:
    /// The set-up of the level is over (the board takes shots once its launcher is loaded).
    virtual bool setUpDone() const = 0;

private:
    int settleFrames_;
};

/// A board in a running scene with a recorder as its level controller.
class BoardHarness : public BoardRunner {
public:
    explicit BoardHarness(stage::Size frame = {720, 1280}) : BoardRunner(frame, 600) {}

    /// Writes level as level file number and opens a board on it in a running scene.
    MapLayer* open(const LevelBuilder& level, int number = 901) {
        writeLevel(level, number);
        recorder.goalNumber = 99;
        scene_ = stage::Scene::create();
        board = MapLayer::create(number, nullptr, createLevelWorld());
        if (!board) {
            return nullptr;
        }
        board->setDelegate(&recorder);
        scene_->addChild(board);
        stage::Director::getInstance().runWithScene(scene_);
        return board;
    }

    /// Runs n frames of 1/60 s, the board's frame step in each.
    void frames(int n) override {
        for (int i = 0; i < n; ++i) {
            board->update(1.0f / 60.0f);
            stage::Director::getInstance().mainLoop();
            tickClock();
        }
    }

    // Fingers on the board, in board coordinates (the side-bar shift is added here).
    void press(const stage::Vec2& p, int id = 0) {
        touch_.begin(id, p + shift());
        lastClaimed = board->onTouchBegan(&touch_);
    }
    void drag(const stage::Vec2& p) {
        touch_.moveTo(p + shift());
        board->onTouchMoved(&touch_);
    }
    void release(const stage::Vec2& p) {
        touch_.moveTo(p + shift());
        board->onTouchEnded(&touch_);
    }
    /// Press and release at p: aims and fires.
    void shoot(const stage::Vec2& p) {
        press(p);
        release(p);
    }
    /// Fires towards p and runs until the board has come to rest.
    bool shootAndSettle(const stage::Vec2& p) {
        shoot(p);
        frames(2);
        return untilSettled();
    }

    /// The bubble type key at (row, col), or "" when empty.
    std::string keyAt(int row, int col) const {
        const Bubble* b = board->grid().bubbleAt(row, col);
        return b ? b->getData().key : "";
    }
    /// Bubbles on the grid.
    int bubbleCount() const { return static_cast<int>(board->grid().bubbles().size()); }
    RecordingBoardDelegate recorder;
    bool lastClaimed = false;

protected:
    bool setUpDone() const override { return board->getIsSetUpFinished(); }

private:
    stage::Vec2 shift() const { return board ? board->getBoardOrigin() : stage::Vec2{}; }

    stage::Scene* scene_ = nullptr;
    stage::Touch touch_;
};

} // namespace board_test

// quellmoor in a browser: the page's query string gives the options (PageOptions.h), the
// browser's storage keeps the settings, and the browser's animation frames run the game. The
// phone's services are the desktop host's simulated ones.

#include "PageOptions.h"
#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/UiConfig.h"
#include "host/DesktopBridge.h"
#include "host/ScriptPlayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/UserDefault.h"
#include "stage/backend/web/WebBackend.h"
#include "stage/backend/web/WebStorage.h"

#include <emscripten.h>
#include <memory>
#include <string>

// clang-format off
EM_JS(char*, quellmoorQueryString, (), {
    const query = window.location.search || "";
    const size = lengthBytesUTF8(query) + 1;
    const text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});

// The first frame of the start screen (its play button shown), on the page's clock from the
// navigation's start.
EM_JS(void, quellmoorReportFirstFrame, (), {
    Module.quellmoorFirstFrame = performance.now();
});

// What the browser test reads and does through the page: the running scene, where a widget or a
// tagged node is on the page, the frame costs, and one setting to store and read back.
EM_JS(void, quellmoorInstallTestHooks, (), {
    const box = () => Module.canvas.getBoundingClientRect();
    window.quellmoorTest = {
        scene : () => UTF8ToString(Module["_quellmoor_scene"]()),
        locate : (name, tag) => {
            const at = _malloc(8);
            const text = allocateUTF8(name || "");
            const found = Module["_quellmoor_locate"](text, tag || 0, at);
            const x = HEAPF32[at >> 2], y = HEAPF32[(at >> 2) + 1];
            _free(text);
            _free(at);
            if (!found) return null;
            const rect = box();
            return {x : rect.left + x * rect.width / Module.canvas.width,
                    y : rect.top + (Module.canvas.height - y) * rect.height / Module.canvas.height};
        },
        shotsLeft : () => Module["_quellmoor_shots_left"](),
        frameCost : () => Module["_quellmoor_frame_cost"](),
        frames : () => Module["_quellmoor_frames"](),
        setSetting : (key, value) => {
            const k = allocateUTF8(key), v = allocateUTF8(value);
            Module["_quellmoor_set_setting"](k, v);
            _free(k);
            _free(v);
        },
        setting : (key) => {
            const k = allocateUTF8(key);
            const value = UTF8ToString(Module["_quellmoor_setting"](k));
            _free(k);
            return value;
        },
    };
});
// clang-format on

namespace {

constexpr const char* kResources = "/Resources";
constexpr const char* kUserData = "/userdata";

struct Page {
    PageOptions options;
    std::unique_ptr<AppDelegate> app;
    bool firstFrameReported = false;
    int frames = 0;
    double costSum = 0.0; // milliseconds of game frames since the cost was last read
    int costFrames = 0;
};

Page* page = nullptr;

bool start() {
    if (page->options.level) {
        GlobalData::sharedGlobalData(); // its start counts the level files
        const int levels = UiConfig::getInstance()->getMaxConfigLevel();
        if (*page->options.level > levels) {
            STAGE_LOG_ERROR("host", "level %d: the game has %d levels", *page->options.level, levels);
            return false;
        }
    }
    OpJni::setBridge(std::make_unique<DesktopBridge>(page->options.services));
    page->app = std::make_unique<AppDelegate>();
    page->app->applicationDidFinishLaunching();
    if (page->options.level) {
        // Straight into the level: the menu scene's loading is done here instead.
        UserData::sharedUserData()->setCurrentLevel(*page->options.level);
        MainBubbleScene::loadSharedAssets();
        stage::Director::getInstance().replaceScene(GameBubbleScene::scene());
    }
    return true;
}

void frame() {
    const double before = emscripten_get_now();
    stage::Director::getInstance().mainLoop();
    page->costSum += emscripten_get_now() - before;
    ++page->costFrames;
    ++page->frames;
    // The start screen, not the loading picture before it: what the player waits for.
    if (!page->firstFrameReported &&
        (page->options.level ||
         (runningSceneName() == "menu" &&
          findVisibleWidget(stage::Director::getInstance().getRunningScene(), "btn_play")))) {
        page->firstFrameReported = true;
        quellmoorReportFirstFrame();
    }
}

} // namespace

extern "C" {

/// The running scene's name ("menu", "loading", "level" or "none").
EMSCRIPTEN_KEEPALIVE const char* quellmoor_scene() {
    static std::string name;
    name = runningSceneName();
    return name.c_str();
}

/// Writes to out the window point (frame pixels, y up) of the centre of the visible widget named
/// widget, or, when widget is empty, of the visible node tagged tag; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int quellmoor_locate(const char* widget, int tag, float* out) {
    stage::Director& director = stage::Director::getInstance();
    stage::Node* root = director.getRunningScene();
    stage::Node* node = *widget ? findVisibleWidget(root, widget) : findVisibleNode(root, tag);
    if (!node) {
        return 0;
    }
    const stage::Size size = node->getContentSize();
    const stage::Vec2 at =
        node->convertToWorldSpace({size.width / 2, size.height / 2}) * director.getContentScale();
    out[0] = at.x;
    out[1] = at.y;
    return 1;
}

/// The shots left in the level in play; -1 when no level is in play.
EMSCRIPTEN_KEEPALIVE int quellmoor_shots_left() {
    stage::Node* node =
        findVisibleNode(stage::Director::getInstance().getRunningScene(), kLevelControllerTag);
    const auto* level = dynamic_cast<const GameBubbleshooterLayer*>(node);
    return level ? level->getBallNumber() : -1;
}

/// The mean milliseconds of the game's frames since the last call (0 when none ran).
EMSCRIPTEN_KEEPALIVE double quellmoor_frame_cost() {
    const double mean = page->costFrames ? page->costSum / page->costFrames : 0.0;
    page->costSum = 0.0;
    page->costFrames = 0;
    return mean;
}

/// The game's frames so far.
EMSCRIPTEN_KEEPALIVE int quellmoor_frames() {
    return page->frames;
}

/// Stores text under key in the settings.
EMSCRIPTEN_KEEPALIVE void quellmoor_set_setting(const char* key, const char* value) {
    stage::UserDefault::getInstance().setStringForKey(key, value);
}

/// The text stored under key in the settings (empty when none).
EMSCRIPTEN_KEEPALIVE const char* quellmoor_setting(const char* key) {
    static std::string value;
    value = stage::UserDefault::getInstance().getStringForKey(key);
    return value.c_str();
}
}

int main() {
    page = new Page; // lives as long as the page: the browser's loop never returns here
    std::string error;
    char* query = quellmoorQueryString();
    const bool parsed = parsePageOptions(query, page->options, error);
    std::free(query);
    if (!parsed) {
        STAGE_LOG_ERROR("host", "the page's query string: %s", error.c_str());
        return 2;
    }
    const long seed = stage::seedRandomNumbers(page->options.host);
    STAGE_LOG_INFO("host", "random seed %ld", seed);
    stage::FileUtils::getInstance().setSearchPaths({kResources});
    stage::FileUtils::getInstance().setWritablePath(std::string(kUserData) + "/");
    if (!stage::mountPersistentFolder(kUserData)) {
        STAGE_LOG_WARN("settings",
                       "%s: the browser gives this page no storage; the settings last until the tab closes",
                       kUserData);
    }
    std::unique_ptr<stage::WebBackend> backend = stage::WebBackend::create(page->options.host.screenSize);
    if (!backend) {
        return 1;
    }
    stage::Director::getInstance().setBackend(std::move(backend));
    if (page->options.testHooks) {
        quellmoorInstallTestHooks();
    }
    if (!start()) {
        return 1;
    }
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

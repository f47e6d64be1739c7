// The natives of the Java host's renderer class com.corvane.GameRenderer: the surface, the frames,
// the fingers and keys, the life cycle, and the queries a test host asks. The GL thread is the one
// that created the surface; what comes from any other thread, or before the game has started,
// waits for the GL thread's next frame, and a question asked from elsewhere gets no answer
// (docs/host.md, "Threading"). The game draws into the host's surface through the backend the
// library's host side makes for it (the GL renderer in the host's context).

#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/JavaHost.h"
#include "app/MainBubbleScene.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/JniHelper.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/SurfaceBackend.h"
#include "stage/ui/Widget.h"
#include "ui/CoinsBubbleRewardLayer.h"
#include "ui/CoinsRewardFailLayer.h"
#include "ui/OfferTargets.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace {

// What the renderer's natives keep between calls.
struct Session {
    GlThreadCalls calls;
    // Touched on the GL thread only.
    std::unique_ptr<AppDelegate> app;
    stage::SurfaceBackend* surface = nullptr; // the director's backend while the game runs
    // Between nativeInit's launch and nativeShutdown.
    std::atomic<bool> started{false};
    // The folders the host gave, applied as the game starts.
    std::mutex foldersMutex;
    std::string resources;
    std::string userData;
    bool hasResources = false;
    bool hasUserData = false;
    std::atomic<bool> offThreadFrameLogged{false};
};

// Never destroyed: at exit the process's statics go in an order of their own while host threads may
// still call in; the game is torn down by nativeShutdown only.
Session& session() {
    static Session* const instance = new Session;
    return *instance;
}

// Keeps a folder the host gave for the game's start; refused (and logged) once the game runs.
void keepFolder(const char* what, std::string path, std::string& folder, bool& given) {
    Session& s = session();
    std::lock_guard<std::mutex> lock(s.foldersMutex);
    if (s.started) {
        STAGE_LOG_WARN("host", "the game has started: the %s folder stays as it is, not '%s'", what,
                       path.c_str());
        return;
    }
    folder = std::move(path);
    given = true;
}

// The folders the host gave, before anything of the game is made.
void applyFolders() {
    Session& s = session();
    std::lock_guard<std::mutex> lock(s.foldersMutex);
    if (s.hasResources) {
        stage::FileUtils::getInstance().setSearchPaths({s.resources});
    }
    if (s.hasUserData) {
        stage::FileUtils::getInstance().setWritablePath(s.userData);
    }
}

// True when the game may answer a question now: on the GL thread of a started game. Otherwise one
// log line says why the answer is none.
bool mayAnswer(const char* native) {
    if (session().calls.onGlThread()) {
        return true;
    }
    STAGE_LOG_WARN("host", "%s: asked before the game started or off its GL thread: no answer", native);
    return false;
}

// The surface is pixels large now: a new viewport and the playing area fitted again; nothing when
// the size is the same or the backend refuses it.
void resizeSurface(stage::Size pixels) {
    stage::Director& director = stage::Director::getInstance();
    const stage::Size old = director.getFrameSize();
    if ((pixels.width == old.width && pixels.height == old.height) ||
        !session().surface->setSurfaceSize(pixels)) {
        return;
    }
    director.setFrameSize(pixels);
    AppDelegate::refitScreen(pixels);
}

// The scenes, then the process-wide objects go; the calls that come later wait for a new start.
void shutDown() {
    Session& s = session();
    stage::Director::getInstance().reset();
    s.app.reset();
    s.surface = nullptr;
    s.started = false;
    s.calls.stop();
}

// The UTF-8 text of text; empty for a null string.
std::string utf8(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        stage::JniHelper::clearException(env, "string");
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// A touch or key as the platform would report it, for the next frame; x and y are surface pixels,
// y down.
void queue(stage::InputEvent::Type type, jint id, jfloat x, jfloat y) {
    session().calls.post([type, id, x, y] {
        stage::Director& director = stage::Director::getInstance();
        stage::InputEvent event;
        event.type = type;
        event.touchId = static_cast<int>(id);
        event.windowPoint = {x, director.getFrameSize().height - y};
        director.queueInputEvent(event);
    });
}

// The visible widget called name under node, the topmost first (a dialog's over its screen's).
stage::Widget* findVisibleWidget(stage::Node& node, const std::string& name) {
    if (!node.isVisible()) {
        return nullptr; // nothing under a hidden node is on screen
    }
    const std::vector<stage::Node*>& children = node.getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (stage::Widget* found = findVisibleWidget(**it, name)) {
            return found;
        }
    }
    auto* widget = dynamic_cast<stage::Widget*>(&node);
    return widget && widget->getName() == name ? widget : nullptr;
}

// How many direct children of the running scene are of type T.
template <typename T> int overlaysOf() {
    stage::Scene* running = stage::Director::getInstance().getRunningScene();
    int n = 0;
    for (stage::Node* child : running ? running->getChildren() : std::vector<stage::Node*>{}) {
        n += dynamic_cast<T*>(child) != nullptr;
    }
    return n;
}

// The tag of the game layer in the running scene (41 a level, 42 the menus), 0 for none of them.
int runningLayerTag() {
    stage::Scene* running = stage::Director::getInstance().getRunningScene();
    for (int tag : {kGameBubbleSceneTag, kMainBubbleSceneTag}) {
        if (running && running->getChildByTag(tag)) {
            return tag;
        }
    }
    return 0;
}

} // namespace

GlThreadCalls& javaHostCalls() {
    return session().calls;
}

extern "C" {

/// The resource folder the game reads its assets from; call before nativeInit (from any thread).
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeSetResources(JNIEnv* env, jclass, jstring path) {
    Session& s = session();
    keepFolder("resource", utf8(env, path), s.resources, s.hasResources);
}

/// The folder the profile is stored in; call before nativeInit (from any thread).
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeSetUserData(JNIEnv* env, jclass, jstring path) {
    Session& s = session();
    keepFolder("user data", utf8(env, path), s.userData, s.hasUserData);
}

/// The surface was created, width x height pixels, on the thread that renders from now on: the
/// first one starts the game; a later one (the context was lost and made again) tells the game its
/// pictures are back.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    Session& s = session();
    const stage::Size pixels{static_cast<float>(width), static_cast<float>(height)};
    if (s.started) {
        s.calls.start(); // a host may make its GL thread again along with the context
        if (!s.surface->recreateAfterContextLoss()) {
            return; // the backend has said why; the frames show what the new context can
        }
        resizeSurface(pixels);
        stage::NotificationCenter::getInstance().postNotification("event_come_to_foreground");
        return;
    }
    applyFolders();
    std::unique_ptr<stage::SurfaceBackend> backend = stage::makeSurfaceBackend(pixels);
    if (!backend) {
        return; // the backend has said why
    }
    stage::Director& director = stage::Director::getInstance();
    s.surface = backend.get();
    director.setBackend(std::move(backend));
    s.app = std::make_unique<AppDelegate>();
    s.app->applicationDidFinishLaunching();
    // The host calls for frames at its own pace; the game sees the frame rate it asked for.
    director.setFixedTimeStep(static_cast<float>(director.getAnimationInterval()));
    s.started = true;
    s.calls.start(); // what came before waits for the first frame
}

/// The surface has a new size in pixels (a rotation, a split screen; a host also says so right
/// after nativeInit): a new viewport, and the playing area fitted again on the running game. On the
/// GL thread only (refused, with a log line, elsewhere).
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                            jint height) {
    if (mayAnswer("nativeOnSurfaceChanged")) {
        resizeSurface({static_cast<float>(width), static_cast<float>(height)});
    }
}

/// Runs one frame on the GL thread: first the calls that waited for it, then the game's frame.
/// Nothing before nativeInit; refused (and logged once) on any other thread.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeRender(JNIEnv*, jclass) {
    Session& s = session();
    if (!s.calls.onGlThread()) {
        if (s.started && !s.offThreadFrameLogged.exchange(true)) {
            STAGE_LOG_WARN("host",
                           "nativeRender off the GL thread (the one that created the surface): no frame");
        }
        return;
    }
    s.calls.runPending();
    if (s.app) {
        stage::Director::getInstance().mainLoop();
    }
}

/// A finger touched the surface at (x, y) pixels, y down.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
    queue(stage::InputEvent::Type::TouchBegan, id, x, y);
}

/// A finger moved to (x, y) pixels, y down.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                       jfloat y) {
    queue(stage::InputEvent::Type::TouchMoved, id, x, y);
}

/// A finger left the surface at (x, y) pixels, y down.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                      jfloat y) {
    queue(stage::InputEvent::Type::TouchEnded, id, x, y);
}

/// The system took a finger away at (x, y) pixels, y down.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    queue(stage::InputEvent::Type::TouchCancelled, id, x, y);
}

/// The back key.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeOnBackPressed(JNIEnv*, jclass) {
    queue(stage::InputEvent::Type::BackKey, 0, 0, 0);
}

/// The activity went to the background.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    queue(stage::InputEvent::Type::EnterBackground, 0, 0, 0);
}

/// The activity came back.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    queue(stage::InputEvent::Type::EnterForeground, 0, 0, 0);
}

/// Writes the last frame as a PNG at path; false when it cannot (or before nativeInit).
JNIEXPORT jboolean JNICALL Java_com_corvane_GameRenderer_nativeScreenshot(JNIEnv* env, jclass, jstring path) {
    if (!mayAnswer("nativeScreenshot")) {
        return JNI_FALSE;
    }
    stage::Director& director = stage::Director::getInstance();
    return director.hasBackend() && director.getBackend().saveScreenshot(utf8(env, path)) ? JNI_TRUE
                                                                                          : JNI_FALSE;
}

/// The centre of the widget called name on the running screen, as {x, y} surface pixels, y down;
/// null when no screen shows such a widget.
JNIEXPORT jfloatArray JNICALL Java_com_corvane_GameRenderer_nativeWidgetPosition(JNIEnv* env, jclass,
                                                                                 jstring name) {
    if (!mayAnswer("nativeWidgetPosition")) {
        return nullptr;
    }
    stage::Director& director = stage::Director::getInstance();
    stage::Scene* running = director.getRunningScene();
    stage::Widget* widget = running ? findVisibleWidget(*running, utf8(env, name)) : nullptr;
    if (!widget) {
        return nullptr;
    }
    const stage::Size size = widget->getContentSize();
    const stage::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    const float scale = director.getContentScale();
    const jfloat xy[2] = {centre.x * scale, director.getFrameSize().height - centre.y * scale};
    jfloatArray out = env->NewFloatArray(2);
    if (out) {
        env->SetFloatArrayRegion(out, 0, 2, xy);
    }
    return out;
}

/// Opens level straight away, as the desktop host's --level does (for tests).
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeOpenLevel(JNIEnv*, jclass, jint level) {
    session().calls.post([level] {
        UserData::sharedUserData()->setCurrentLevel(static_cast<int>(level));
        MainBubbleScene::loadSharedAssets();
        stage::Director::getInstance().replaceScene(GameBubbleScene::scene());
    });
}

/// Asks the host the game's question called what ("callIsVideoReady", "hasOffer", "hasIcon",
/// "isNativeAdsAvailable") through the game's own bridge, as a screen would (for tests).
JNIEXPORT jboolean JNICALL Java_com_corvane_GameRenderer_nativeAskHost(JNIEnv* env, jclass, jstring what) {
    if (!mayAnswer("nativeAskHost")) {
        return JNI_FALSE;
    }
    const std::string name = utf8(env, what);
    bool answer = false;
    if (name == "callIsVideoReady") {
        answer = OpJni::callIsVideoReady();
    } else if (name == "hasOffer") {
        answer = OpJni::hasOffer();
    } else if (name == "hasIcon") {
        answer = OpJni::hasIcon();
    } else if (name == "isNativeAdsAvailable") {
        answer = OpJni::isNativeAdsAvailable();
    } else {
        STAGE_LOG_WARN("host", "nativeAskHost: the game asks no '%s'", name.c_str());
    }
    return answer ? JNI_TRUE : JNI_FALSE;
}

/// Marks a free resurrection as asked for (or not), as the out-of-shots offer does before its video.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeSetFreeResurrection(JNIEnv*, jclass,
                                                                               jboolean pending) {
    session().calls.post([pending] { GlobalData::sharedGlobalData()->setfreeFuhuo(pending == JNI_TRUE); });
}

/// A value of the game's state, for tests: "coins" owned, "layer" (41 a level, 42 the menus, 0),
/// "shots" left in the running level (-1 without one), "background" (0 or 1), "freeResurrection" (0 or 1),
/// "coinsReward" (the reward waiting to be credited), "rewardOverlays" and "failOverlays" (open coin
/// overlays). -1 for an unknown name, before the game has started and off the GL thread.
JNIEXPORT jint JNICALL Java_com_corvane_GameRenderer_nativeQuery(JNIEnv* env, jclass, jstring what) {
    if (!mayAnswer("nativeQuery")) {
        return -1;
    }
    const std::string name = utf8(env, what);
    if (name == "coins") {
        return UserData::sharedUserData()->GetUserGold();
    }
    if (name == "layer") {
        return runningLayerTag();
    }
    if (name == "shots") {
        GameBubbleshooterLayer* level = runningLevelController();
        return level ? level->getBallNumber() : -1;
    }
    if (name == "background") {
        return stage::Director::getInstance().isInBackground() ? 1 : 0;
    }
    if (name == "freeResurrection") {
        return GlobalData::sharedGlobalData()->getfreeFuhuo() ? 1 : 0;
    }
    if (name == "coinsReward") {
        return OpJni::_coinsReward;
    }
    if (name == "rewardOverlays") {
        return overlaysOf<CoinsBubbleRewardLayer>();
    }
    if (name == "failOverlays") {
        return overlaysOf<CoinsRewardFailLayer>();
    }
    STAGE_LOG_WARN("host", "nativeQuery: no value called '%s'", name.c_str());
    return -1;
}

/// Ends the game after the calls that came before it: the scenes go, then the process-wide objects.
/// From another thread it waits for the GL thread's next frame; before a start it does nothing.
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeShutdown(JNIEnv*, jclass) {
    Session& s = session();
    if (!s.started) {
        STAGE_LOG_INFO("host", "nativeShutdown: the game has not started, nothing to shut down");
        return;
    }
    s.calls.post(shutDown);
}

} // extern "C"

// The host's three reports back, native methods of its class com.corvane.OpMain (the load hook is
// the library's host side, host/jni). A report
// may come on any thread of the host, at any time: it waits for the GL thread's next frame once the
// game has started (docs/host.md, "Threading"), so that it reaches the game the folders made.

#include "app/HostCallbacks.h"
#include "app/JavaHost.h"
#include "stage/JniHelper.h"
#include "stage/Log.h"

#include <string>

extern "C" {

/// A rewarded video ended with coins.
JNIEXPORT void JNICALL Java_com_corvane_OpMain_coinsReward(JNIEnv*, jclass, jint coins) {
    javaHostCalls().post([coins] { hostCoinsReward(static_cast<int>(coins)); });
}

/// A rewarded video brought nothing.
JNIEXPORT void JNICALL Java_com_corvane_OpMain_coinsRewardFail(JNIEnv*, jclass) {
    javaHostCalls().post(hostCoinsRewardFail);
}

/// The store completed a purchase of productId.
JNIEXPORT void JNICALL Java_com_corvane_OpMain_paySucc(JNIEnv* env, jclass, jstring productId) {
    if (!productId) {
        STAGE_LOG_WARN("bridge", "paySucc without a product id: nothing credited");
        return;
    }
    const char* text = env->GetStringUTFChars(productId, nullptr);
    if (!text) {
        stage::JniHelper::clearException(env, "paySucc");
        return;
    }
    std::string id(text);
    env->ReleaseStringUTFChars(productId, text);
    // An unknown product is logged where it is refused.
    javaHostCalls().post([id = std::move(id)] { static_cast<void>(hostPaySucc(id)); });
}

} // extern "C"

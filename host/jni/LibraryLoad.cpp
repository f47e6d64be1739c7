// The host side of libgame.so, the library a phone's Java application loads: its load hook keeps the
// Java machine, reaches the host through the JNI bridge and chooses what draws the host's surface
// (the GL renderer in the host's context). The game's entry points are in Classes/app.

#include "SurfaceBackends.h"
#include "bridge/JniBridge.h"
#include "bridge/OpJni.h"
#include "stage/JniHelper.h"
#include "stage/SurfaceBackend.h"

#include <memory>

extern "C" {

/// The library was loaded: keep the machine, reach the host through it, draw its surface with GL.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    stage::JniHelper::setJavaVM(vm);
    OpJni::setBridge(std::make_unique<JniBridge>());
    stage::setSurfaceBackendMaker(makeGlSurfaceBackend);
    return JNI_VERSION_1_4;
}

/// For tests, before nativeInit: true draws the surface with the software renderer off-screen
/// instead (the frames the GL ones are checked against, and a host without a GL context).
JNIEXPORT void JNICALL Java_com_corvane_GameRenderer_nativeDrawInSoftware(JNIEnv*, jclass,
                                                                          jboolean software) {
    stage::setSurfaceBackendMaker(software == JNI_TRUE ? makeSoftwareSurfaceBackend : makeGlSurfaceBackend);
}

} // extern "C"

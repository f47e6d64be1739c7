// The JVM harness's EGL binding, the counterpart of a phone's EGL14 class: an OpenGL ES 2 context
// and a pbuffer surface on Mesa's surfaceless platform (no display needed; llvmpipe draws where
// there is no GPU), made, resized, lost and read back as the harness's renderer loop asks. It
// belongs to the harness, never to libgame.so, which only draws into whatever context is current.
// Natives of com.corvane.harness.Egl; each call on the thread the context is current on.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cstdio>
#include <cstring>
#include <jni.h>
#include <vector>

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface pbuffer = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0;
    int height = 0;
};

void fail(const char* what) {
    std::fprintf(stderr, "egl: %s (EGL error 0x%x)\n", what, static_cast<unsigned>(eglGetError()));
}

bool hasExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name)) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

bool makePbuffer(Surface& s, int width, int height) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s.pbuffer = eglCreatePbufferSurface(s.display, s.config, attributes);
    if (s.pbuffer == EGL_NO_SURFACE) {
        fail("no pbuffer of that size");
        return false;
    }
    s.width = width;
    s.height = height;
    return true;
}

bool makeContext(Surface& s) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    s.context = eglCreateContext(s.display, s.config, EGL_NO_CONTEXT, attributes);
    if (s.context == EGL_NO_CONTEXT) {
        fail("no OpenGL ES 2 context");
        return false;
    }
    return true;
}

bool makeCurrent(Surface& s) {
    if (!eglMakeCurrent(s.display, s.pbuffer, s.pbuffer, s.context)) {
        fail("the context cannot be made current");
        return false;
    }
    return true;
}

void destroy(Surface* s) {
    if (s->display != EGL_NO_DISPLAY) {
        eglMakeCurrent(s->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s->context != EGL_NO_CONTEXT) {
            eglDestroyContext(s->display, s->context);
        }
        if (s->pbuffer != EGL_NO_SURFACE) {
            eglDestroySurface(s->display, s->pbuffer);
        }
    }
    delete s;
}

Surface* surfaceOf(jlong handle) {
    return reinterpret_cast<Surface*>(handle);
}

} // namespace

extern "C" {

/// A context and a width x height pbuffer, current on this thread; 0 when EGL refuses (said on
/// stderr).
JNIEXPORT jlong JNICALL Java_com_corvane_harness_Egl_open(JNIEnv*, jclass, jint width, jint height) {
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        fail("no surfaceless platform (EGL_MESA_platform_surfaceless): is Mesa's EGL installed?");
        return 0;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    auto* s = new Surface;
    s->display = getPlatformDisplay
                     ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                     : EGL_NO_DISPLAY;
    EGLint major = 0;
    EGLint minor = 0;
    if (s->display == EGL_NO_DISPLAY || !eglInitialize(s->display, &major, &minor)) {
        fail("the surfaceless display does not start");
        s->display = EGL_NO_DISPLAY;
        destroy(s);
        return 0;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLint configs = 0;
    if (!eglChooseConfig(s->display, configAttributes, &s->config, 1, &configs) || configs < 1) {
        fail("no RGBA8 pbuffer configuration for OpenGL ES 2");
        destroy(s);
        return 0;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !makePbuffer(*s, width, height) || !makeContext(*s) ||
        !makeCurrent(*s)) {
        destroy(s);
        return 0;
    }
    return reinterpret_cast<jlong>(s);
}

/// The surface is width x height pixels from now on (a new pbuffer, the same context); false when
/// EGL refuses.
JNIEXPORT jboolean JNICALL Java_com_corvane_harness_Egl_resize(JNIEnv*, jclass, jlong handle, jint width,
                                                               jint height) {
    Surface& s = *surfaceOf(handle);
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(s.display, s.pbuffer);
    s.pbuffer = EGL_NO_SURFACE;
    return makePbuffer(s, width, height) && makeCurrent(s) ? JNI_TRUE : JNI_FALSE;
}

/// The context is destroyed with every object in it, as a phone's is when its app goes to the
/// background, and a new one made current; false when EGL refuses.
JNIEXPORT jboolean JNICALL Java_com_corvane_harness_Egl_loseContext(JNIEnv*, jclass, jlong handle) {
    Surface& s = *surfaceOf(handle);
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(s.display, s.context);
    s.context = EGL_NO_CONTEXT;
    return makeContext(s) && makeCurrent(s) ? JNI_TRUE : JNI_FALSE;
}

/// Shows the frame drawn (a pbuffer keeps it: this is the phone's swap).
JNIEXPORT void JNICALL Java_com_corvane_harness_Egl_swap(JNIEnv*, jclass, jlong handle) {
    Surface& s = *surfaceOf(handle);
    eglSwapBuffers(s.display, s.pbuffer);
}

/// The surface's pixels as RGBA rows, top row first, read with glReadPixels; null when GL refuses.
JNIEXPORT jbyteArray JNICALL Java_com_corvane_harness_Egl_readPixels(JNIEnv* env, jclass, jlong handle) {
    Surface& s = *surfaceOf(handle);
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(s.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    jbyteArray out = env->NewByteArray(static_cast<jsize>(pixels.size()));
    if (!out) {
        return nullptr;
    }
    for (int y = 0; y < s.height; ++y) { // GL's rows go up from the bottom
        env->SetByteArrayRegion(
            out, static_cast<jsize>(row * static_cast<std::size_t>(y)), static_cast<jsize>(row),
            reinterpret_cast<const jbyte*>(pixels.data() + row * static_cast<std::size_t>(s.height - 1 - y)));
    }
    return out;
}

/// The GL driver's name ("llvmpipe (LLVM 15.0.6, 256 bits)", say).
JNIEXPORT jstring JNICALL Java_com_corvane_harness_Egl_rendererName(JNIEnv* env, jclass, jlong) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return env->NewStringUTF(name ? name : "");
}

/// The context and the surface go.
JNIEXPORT void JNICALL Java_com_corvane_harness_Egl_close(JNIEnv*, jclass, jlong handle) {
    destroy(surfaceOf(handle));
}

} // extern "C"

/*
 * Opens an off-screen OpenGL ES 2 context step by step: extension check, display, config, pbuffer,
 * context, make current. Each handle is stored in the object as soon as it exists, so a step that
 * fails logs its EGL error and returns null while the destructor frees what the earlier steps
 * made. On success the context is current on the calling thread, and GL calls made there draw into
 * the pbuffer.
 */
#include "stage/backend/sdl/EglPbuffer.h"

#include "stage/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cstring>

namespace stage {

namespace {

// Looks for name as a whole word in a space-separated list; a null list holds nothing. A plain
// substring search would find "EGL_KHR_image" inside "EGL_KHR_image_base", so a hit counts only
// with a space or an end of the list on both sides, and otherwise the search resumes one character
// on.
bool hasExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<EglPbuffer> EglPbuffer::create(int width, int height) {
    // Asked without a display, EGL lists the client's own extensions, or returns null if it
    // cannot; hasExtension takes that null as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        STAGE_LOG_ERROR("backend", "no surfaceless EGL platform (EGL_MESA_platform_surfaceless): "
                                   "install Mesa's EGL (libegl-mesa0) to draw GL off-screen");
        return nullptr;
    }
    // An extension function has to be looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        STAGE_LOG_ERROR("backend", "EGL lacks eglGetPlatformDisplayEXT: cannot draw GL off-screen");
        return nullptr;
    }
    std::unique_ptr<EglPbuffer> made(new EglPbuffer());
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        STAGE_LOG_ERROR("backend", "the surfaceless EGL display does not start (EGL error 0x%x)",
                        eglGetError());
        return nullptr;
    }
    // Stored only once initialised: until then the destructor sees a null display and makes no EGL
    // calls.
    made->display_ = display;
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
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed with no match, so the count is checked too; the sizes asked for are
    // minimums.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        STAGE_LOG_ERROR("backend", "EGL has no RGBA8 pbuffer for OpenGL ES 2 (EGL error 0x%x)",
                        eglGetError());
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    made->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (made->surface_ == EGL_NO_SURFACE) {
        STAGE_LOG_ERROR("backend", "EGL refuses a %dx%d pbuffer (EGL error 0x%x)", width, height,
                        eglGetError());
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The API is bound first because eglCreateContext makes a context for whichever API the thread
    // has bound.
    if (!eglBindAPI(EGL_OPENGL_ES_API) ||
        (made->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes)) ==
            EGL_NO_CONTEXT) {
        STAGE_LOG_ERROR("backend", "EGL gives no OpenGL ES 2 context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    if (!eglMakeCurrent(display, made->surface_, made->surface_, made->context_)) {
        STAGE_LOG_ERROR("backend", "the EGL context cannot be made current (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    // glGetString needs a current context, so the name is read last.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    made->rendererName_ = name ? name : "an unnamed GL driver";
    return made;
}

EglPbuffer::~EglPbuffer() {
    if (!display_) {
        return;
    }
    // Released before it is destroyed, since EGL puts off destroying a context or surface that is
    // still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) {
        eglDestroyContext(display_, context_);
    }
    if (surface_) {
        eglDestroySurface(display_, surface_);
    }
    // The display is left initialised: EGL counts no users, and another pbuffer may share it.
}

} // namespace stage

package com.corvane.harness;

/**
 * The harness's EGL binding (libquellmoor-jvm-egl.so), the counterpart of a phone's EGL14 class: an
 * OpenGL ES 2 context and a pbuffer surface on Mesa's surfaceless platform. Every call on the thread
 * the context is current on.
 */
final class Egl {
    private Egl() {}

    /** A context and a width x height pbuffer, current on this thread; 0 when EGL refuses. */
    static native long open(int width, int height);
    /** A new pbuffer of width x height for the same context; false when EGL refuses. */
    static native boolean resize(long surface, int width, int height);
    /** Destroys the context with everything in it and makes a new one current; false when EGL refuses. */
    static native boolean loseContext(long surface);
    /** Shows the frame drawn. */
    static native void swap(long surface);
    /** The surface's pixels, RGBA rows top first, read with glReadPixels; null when GL refuses. */
    static native byte[] readPixels(long surface);
    /** The GL driver's name. */
    static native String rendererName(long surface);
    /** The context and the pbuffer go. */
    static native void close(long surface);
}

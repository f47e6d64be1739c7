package com.corvane.harness;

import com.corvane.GameRenderer;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import javax.imageio.ImageIO;

/**
 * The host's renderer side, as a phone's GLSurfaceView has it: a GL thread of its own that owns the
 * surface's context and calls surface-created, surface-changed and draw-frame; other threads hand it
 * work through its queue of GL events (onGl) and call the touch and callback natives directly. In
 * software mode there is no context: the library draws off-screen with its software renderer, the
 * reference the GL frames are checked against.
 */
final class GlSurfaceHost {
    private final boolean gl;
    private final ExecutorService thread = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread"));
    private long surface;
    private int width;
    private int height;

    /** A host drawing with GL (gl) or with the library's software renderer. */
    GlSurfaceHost(boolean gl) {
        this.gl = gl;
    }

    /** Runs work on the GL thread and waits for its answer. */
    <T> T onGl(Callable<T> work) {
        try {
            return thread.submit(work).get();
        } catch (InterruptedException | ExecutionException e) {
            throw new IllegalStateException("the GL thread failed", e);
        }
    }

    /** The surface is made (the first time with a new context): surface-created, then surface-changed. */
    void create(int w, int h) {
        onGl(() -> {
            if (gl && surface == 0) {
                surface = Egl.open(w, h);
                if (surface == 0) {
                    throw new IllegalStateException("no GLES 2 context on the surfaceless EGL platform");
                }
                System.out.println("GL renderer: " + Egl.rendererName(surface));
            }
            if (!gl) {
                GameRenderer.nativeDrawInSoftware(true);
            }
            width = w;
            height = h;
            GameRenderer.nativeInit(w, h);
            GameRenderer.nativeOnSurfaceChanged(w, h);
            return null;
        });
    }

    /** The context is lost and a new one made: surface-created and surface-changed come again. */
    void loseContext() {
        onGl(() -> {
            if (gl && !Egl.loseContext(surface)) {
                throw new IllegalStateException("EGL made no new context");
            }
            GameRenderer.nativeInit(width, height);
            GameRenderer.nativeOnSurfaceChanged(width, height);
            return null;
        });
    }

    /** The surface has a new size (a rotation, a split screen): surface-changed. */
    void resize(int w, int h) {
        onGl(() -> {
            if (gl && !Egl.resize(surface, w, h)) {
                throw new IllegalStateException("EGL made no " + w + "x" + h + " surface");
            }
            width = w;
            height = h;
            GameRenderer.nativeOnSurfaceChanged(w, h);
            return null;
        });
    }

    /** n frames: draw-frame, then the swap. */
    void frames(int n) {
        onGl(() -> {
            for (int i = 0; i < n; ++i) {
                GameRenderer.nativeRender();
                if (gl) {
                    Egl.swap(surface);
                }
            }
            return null;
        });
    }

    /** One frame, written as a PNG to file before it is shown: read back from the surface with GL. */
    void frameTo(File file) {
        boolean written = onGl(() -> {
            GameRenderer.nativeRender();
            if (!gl) {
                return GameRenderer.nativeScreenshot(file.getPath());
            }
            byte[] rgba = Egl.readPixels(surface);
            Egl.swap(surface);
            if (rgba == null) {
                return false;
            }
            BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
            for (int i = 0, n = width * height; i < n; ++i) {
                image.setRGB(i % width, i / width,
                             (rgba[4 * i] & 0xff) << 16 | (rgba[4 * i + 1] & 0xff) << 8 | (rgba[4 * i + 2] & 0xff));
            }
            try {
                return ImageIO.write(image, "png", file);
            } catch (IOException e) {
                return false;
            }
        });
        if (!written) {
            throw new IllegalStateException("no frame written to " + file);
        }
    }

    /** The game shuts down on the GL thread, and the surface goes. */
    void shutdown() {
        onGl(() -> {
            GameRenderer.nativeShutdown(); // on the GL thread: at once
            if (gl && surface != 0) {
                Egl.close(surface);
                surface = 0;
            }
            return null;
        });
    }

    /** The GL thread ends. */
    void close() {
        thread.shutdown();
    }
}

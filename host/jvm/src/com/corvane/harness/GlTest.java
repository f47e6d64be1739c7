package com.corvane.harness;

import com.corvane.GameRenderer;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Plays one scenario through a host that owns its GL surface, on a GL thread of its own, and keeps
 * frames along the way. Usage: GlTest LIBRARY EGL_LIBRARY RESOURCES SCENARIO gl|software OUTPUT
 * [REFERENCE]. "software" draws with the library's software renderer (the reference frames); "gl"
 * draws with GL into an EGL pbuffer and reads the frames back with glReadPixels, then compares each
 * with REFERENCE's frame of the same name (FrameMatch). Scenarios: frames (start-up, the start
 * screen, the map, a level and a shot through touches), context_loss (the context is destroyed in a
 * level and a new one made), resize (720x1280, then 1080x2340, then 1536x2048, then the level map
 * turned to 1080x2340; the reference starts afresh at each size, as the desktop host draws it).
 */
public final class GlTest {
    private static final int[][] SIZES = {{720, 1280}, {1080, 2340}, {1536, 2048}};
    private static final int[] MAP_SIZE = {1080, 2340};
    private static final int SETTLE = 180; // frames for a screen to load and its entry actions to end

    private static GlSurfaceHost host;
    private static File output;
    private static Path userData;
    private static String resources;
    private static final List<String> kept = new ArrayList<>();

    private GlTest() {}

    public static void main(String[] args) throws IOException {
        if (args.length < 6) {
            System.err.println("usage: GlTest LIBRARY EGL_LIBRARY RESOURCES SCENARIO gl|software OUTPUT [REFERENCE]");
            System.exit(2);
        }
        boolean gl = args[4].equals("gl");
        System.load(args[0]);
        if (gl) {
            System.load(args[1]);
        }
        resources = args[2];
        output = new File(args[5]);
        output.mkdirs();
        host = new GlSurfaceHost(gl);
        switch (args[3]) {
            case "frames": frames(); break;
            case "context_loss": contextLoss(); break;
            case "resize": resize(gl); break;
            default:
                System.err.println("unknown scenario " + args[3]);
                System.exit(2);
        }
        host.close();
        int failures = args.length > 6 ? compare(new File(args[6])) : 0;
        if (failures > 0) {
            System.err.println(failures + " frame(s) FAILED to match");
            System.exit(1);
        }
        System.out.println("all frames kept" + (args.length > 6 ? " and matched" : ""));
    }

    // A fresh profile, the folders, the surface.
    private static void start(int w, int h) throws IOException {
        userData = Files.createTempDirectory("quellmoor-gl-");
        GameRenderer.nativeSetResources(resources);
        GameRenderer.nativeSetUserData(userData.toString());
        host.create(w, h);
    }

    private static void frames() throws IOException {
        start(720, 1280);
        host.frames(20);
        keep("01-loading");
        host.frames(100);
        keep("02-start-screen");
        tap("btn_play");
        host.frames(60);
        keep("03-map");
        GameRenderer.nativeOpenLevel(6); // from this thread: the GL thread takes it at its next frame
        host.frames(240);
        keep("04-level");
        shoot(250, 500);
        host.frames(12);
        keep("05-shot-flying");
        host.frames(120);
        keep("06-after-shot");
        stop();
    }

    private static void contextLoss() throws IOException {
        start(720, 1280);
        host.frames(120);
        GameRenderer.nativeOpenLevel(6);
        host.frames(240);
        keep("01-before-loss");
        host.loseContext(); // the software reference has no context: only the surface-created comes again
        keep("02-after-loss");
        host.frames(30);
        keep("03-later");
        shoot(470, 520);
        host.frames(120);
        keep("04-shot-after-loss");
        stop();
    }

    private static void resize(boolean gl) throws IOException {
        if (gl) {
            start(SIZES[0][0], SIZES[0][1]);
            for (int[] size : SIZES) {
                host.resize(size[0], size[1]);
                host.frames(SETTLE);
                keep("start-screen-" + size[0] + "x" + size[1]);
            }
            tap("btn_play");
            host.frames(SETTLE);
            host.resize(MAP_SIZE[0], MAP_SIZE[1]); // the level map, turned
            host.frames(SETTLE);
            keep("map-" + MAP_SIZE[0] + "x" + MAP_SIZE[1]);
            stop();
            return;
        }
        for (int[] size : SIZES) { // the desktop's way: a start at that size
            start(size[0], size[1]);
            host.frames(SETTLE);
            keep("start-screen-" + size[0] + "x" + size[1]);
            if (size[0] == MAP_SIZE[0] && size[1] == MAP_SIZE[1]) {
                tap("btn_play");
                host.frames(SETTLE);
                keep("map-" + MAP_SIZE[0] + "x" + MAP_SIZE[1]);
            }
            stop();
        }
    }

    // The game shuts down and its profile goes.
    private static void stop() throws IOException {
        host.shutdown();
        try (java.util.stream.Stream<Path> files = Files.walk(userData)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }

    // Aims at (x, y), surface pixels y down, from the launcher and lets go: touches from this thread.
    private static void shoot(float x, float y) {
        GameRenderer.nativeTouchesBegin(0, x, y);
        host.frames(2);
        GameRenderer.nativeTouchesMove(0, x + 4, y + 4);
        host.frames(2);
        GameRenderer.nativeTouchesEnd(0, x + 4, y + 4);
    }

    // Taps the centre of the running screen's widget called name (asked on the GL thread).
    private static void tap(String name) {
        float[] xy = host.onGl(() -> GameRenderer.nativeWidgetPosition(name));
        if (xy == null) {
            throw new IllegalStateException("no widget " + name + " on the screen");
        }
        GameRenderer.nativeTouchesBegin(0, xy[0], xy[1]);
        host.frames(1);
        GameRenderer.nativeTouchesEnd(0, xy[0], xy[1]);
        host.frames(1);
    }

    private static void keep(String name) {
        host.frameTo(new File(output, name + ".png"));
        kept.add(name);
    }

    // Each frame kept against the reference's frame of the same name.
    private static int compare(File reference) throws IOException {
        int failures = 0;
        for (String name : kept) {
            File theirs = new File(reference, name + ".png");
            if (!theirs.exists()) {
                System.err.println("FAILED: " + name + ": the reference has no such frame (run the reference first)");
                ++failures;
                continue;
            }
            BufferedImage ours = ImageIO.read(new File(output, name + ".png"));
            FrameMatch match = FrameMatch.of(ours, ImageIO.read(theirs));
            System.out.println((match.matches ? "matched: " : "FAILED: ") + name + ": " + match.report);
            failures += match.matches ? 0 : 1;
        }
        return failures;
    }
}

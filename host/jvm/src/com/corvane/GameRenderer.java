package com.corvane;

/** The game's natives in libgame.so (docs/host.md); every one is called on the thread that renders. */
public final class GameRenderer {
    private GameRenderer() {}

    public static native void nativeSetResources(String path);
    public static native void nativeSetUserData(String path);
    public static native void nativeInit(int width, int height);
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native void nativeOnBackPressed();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native boolean nativeScreenshot(String path);
    public static native float[] nativeWidgetPosition(String name);
    public static native boolean nativeAskHost(String question);
    public static native void nativeOpenLevel(int level);
    public static native void nativeSetFreeResurrection(boolean pending);
    public static native int nativeQuery(String what);
    public static native void nativeShutdown();
    public static native void nativeDrawInSoftware(boolean software);
}

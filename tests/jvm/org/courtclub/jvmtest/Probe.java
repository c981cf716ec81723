package org.courtclub.jvmtest;

// Test-only natives (tests/jvm/probe/JvmProbe.cpp), loaded after the game library.
final class Probe {
    static native void setUp(String writablePath);
    static native String takeLog();
    static native void setBoolSetting(String key, boolean value);
    static native String surfaceSize();
    static native String callHost();
    static native String uuidFromNativeThread();
    static native void runFrame();
    // Replaces the running scene ("login": the login scene; "other": a scene
    // whose tag-10000 child is a plain layer) and runs a frame.
    static native void showScene(String kind);
    static native String stringSetting(String key);
    static native boolean hasProtected(String key, String value);
    static native int runScript();

    private Probe() {}
}

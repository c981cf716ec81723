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
    static native int runScript();

    private Probe() {}
}

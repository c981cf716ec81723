#pragma once

#include <jni.h>

#include <string>

class HostNatives;

// Library load: keeps the VM, finds the host activity class, registers the
// native methods on it and makes the JVM-backed HostServices the process's host.
//
// The class's fully qualified name is a setting shared with the host
// application, read once at load from the environment variable
// GAME_HOST_CLASS ("org/courtclub/game/Hoopmaster" when it is unset; dots
// or slashes). The natives are registered with RegisterNatives, one by one,
// so the class can be renamed without renaming any symbol, and a host class
// lacking one declaration still gets the others:
//   void    nativeInit(int width, int height)      renderer initialisation
//   void    setToken(String, String, String, String)
//   void    payResult(int code, int amount)
//   boolean getMessageStates()
class JniBridge {
public:
    static constexpr const char* kDefaultActivityClass = "org/courtclub/game/Hoopmaster";
    static constexpr const char* kActivityClassVariable = "GAME_HOST_CLASS";

    // All of JNI_OnLoad. `natives` must outlive the process's use of the
    // library (the game passes its singleton). Answers JNI 1.4, or JNI_ERR
    // when the VM gives no environment. A missing class is logged and leaves
    // the library loaded without natives.
    static jint onLoad(JavaVM* vm, HostNatives* natives);

    // The setting, normalised to slashes.
    static std::string activityClassName();
    // The activity class found at load (a global reference), or null.
    static jclass activityClass();
    static HostNatives* natives();

    // Forgets the class and the natives (tests).
    static void reset();
};

#pragma once

#include <functional>
#include <vector>

namespace engine {
class Scene;
}

// The router's destinations: every JumpCode with what it starts. The rows
// are fixed here; the scene factories behind the native rows are filled in
// by the subsystem that owns each screen, at start-up, so the router never
// includes a screen's header. A native row whose screen is not registered
// yet opens nothing (the router logs it).
//
// Render thread only.
class JumpTable {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    enum class Kind {
        Screen,  // a scene factory registered under `screen` (`careerScreen` in career mode)
        Script,  // a Lua screen script, after writing `taskTab` into stored int 25 when non-zero
    };

    struct Route {
        int code;
        Kind kind;
        int screen;        // Screen: the registration the row opens
        int careerScreen;  // Screen: the registration it opens while the career-mode flag is 1
        const char* script;
        int taskTab;
    };

    // Registrations the rows name that are not themselves codes.
    static constexpr int kHomeHub = 1026;
    static constexpr int kCareerHome = 1025;
    static constexpr int kChallengeMap = 1007;
    static constexpr int kDungeon = 1017;
    static constexpr int kRankedMatches = 1014;
    static constexpr int kLeague = 1015;
    static constexpr int kChipRobScript = 1022;
    static constexpr int kCareerMatchScript = 2101;
    // The hub of the current mode.
    static constexpr int kModeHub = 1027;
    // Registrations no code opens: the first screen after start-up, and the
    // login scene a session's end or an expired login returns to.
    static constexpr int kWelcomeScreen = -1;
    static constexpr int kLoginScreen = -2;

    // Every row, in code order (tests walk it).
    static const std::vector<Route>& routes();
    // The row of a code; null for a code that is no destination.
    static const Route* find(int code);

    // Registers the scene factory of a screen (the code of its row). A
    // second registration replaces the first.
    static void setScene(int screen, SceneFactory factory);
    // Registers the factory used instead while the career-mode flag is 1
    // (the store opens its career tabs this way).
    static void setCareerScene(int screen, SceneFactory factory);
    // Forgets every registration (tests start clean with it).
    static void clearScenes();

    // A new scene for the registration, the career variant when asked for
    // and present; null when nothing is registered.
    static engine::Scene* createScene(int screen, bool careerMode);

    // Replaces the running scene with a new one of the registration (its
    // normal variant); false, and the scene stays, when none is registered.
    static bool replaceWith(int screen);
};

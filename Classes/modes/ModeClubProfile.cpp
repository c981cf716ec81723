/*
 * Holds one process-wide factory, set from outside, and uses it to put a club's profile node on
 * the calling screen.
 */
#include "modes/ModeClubProfile.h"

#include "base/Log.h"
#include "node/Node.h"

namespace {

// Built on first call, so registering works even during another file's static initialisation.
ModeClubProfile::ProfileFactory& factory() {
    static ModeClubProfile::ProfileFactory made;
    return made;
}

}  // namespace

void ModeClubProfile::setClubProfileFactory(ProfileFactory made) { factory() = std::move(made); }

bool ModeClubProfile::open(engine::Node* screen, uint32_t clubId, int z) {
    if (!screen) return false;
    if (!factory()) {
        engine::log("club profile %u: no club profile registered", static_cast<unsigned>(clubId));
        return false;
    }
    engine::Node* profile = factory()(clubId);
    if (!profile) return false;
    screen->addChild(profile, z);
    return true;
}

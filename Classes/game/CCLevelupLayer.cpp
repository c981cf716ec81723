/*
 * Builds the level-up pop-up: each static creator picks a form and hands it to createForm, which
 * runs initWithForm on a new layer to lay a translucent black backdrop and store the form in
 * iForm.
 */
#include "game/CCLevelupLayer.h"

namespace {

// Counting starts at 1, so an iForm of 0 means initWithForm has not succeeded.
enum Form { kClub = 1, kCareer, kCareerGuild, kTeamBuff };

CCLevelupLayer* createForm(int form, int level, int energyGained) {
    return engine::createInitialised<CCLevelupLayer>(
        [=](CCLevelupLayer* layer) { return layer->initWithForm(form, level, energyGained); });
}

}  // namespace

CCLevelupLayer* CCLevelupLayer::createWithLv(int oldLevel, int energyGained) {
    return createForm(kClub, oldLevel, energyGained);
}

CCLevelupLayer* CCLevelupLayer::createWithCareerLv(int oldLevel) {
    return createForm(kCareer, oldLevel, 0);
}

CCLevelupLayer* CCLevelupLayer::createCareerGuild() {
    return createForm(kCareerGuild, 0, 0);
}

CCLevelupLayer* CCLevelupLayer::createWithTeamBuffLv(int level) {
    return createForm(kTeamBuff, level, 0);
}

bool CCLevelupLayer::initWithForm(int form, int /*level*/, int /*energyGained*/) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    iForm = form;
    return true;
}

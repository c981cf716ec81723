// HomeCareerScene: the parts that run beside the load chain and the
// buttons: cool-downs, the mail and event badges, the daily sign-in, the
// career tutorial, the red dots and the return-to-team guide.

#include "app/GameApp.h"
#include "base/Log.h"
#include "career/HomeCareerScene.h"

void HomeCareerScene::showCD() {}

void HomeCareerScene::showUnRead() {}

void HomeCareerScene::showActivityStatus() {}

void HomeCareerScene::showSignLayer() {}

void HomeCareerScene::showHelp() {
    if (!tutorialActive() && app->careerGuideTrigger == 0) helpSubStep = -1;
}

void HomeCareerScene::showRedPoint() {}

void HomeCareerScene::openCareerGuide() { engine::log("HomeCareerScene: the return-to-team guide is not built"); }

#include "player/DevelopmentScreens.h"

#include "player/PlayerEvaluationScene.h"
#include "public/toolkit/DetailFactories.h"

void registerDevelopmentScreens() {
    DetailFactories::setFactory(DetailFactories::kPlayerEvaluation, [](const DetailFactories::Args& args) -> engine::Node* {
        PlayerEvaluationScene* overlay = PlayerEvaluationScene::createWithID(args.a);
        if (overlay) overlay->pDelegate = args.delegate;
        return overlay;
    });
}

/*
 * Stores factory lambdas for the development screens; no scene or tab is built until one of them
 * is called. They work on two levels: the JumpTable and DetailFactories entries make a whole scene
 * or an overlay, while the entries on PlayerFosterLayer make single tabs from the hub and a preset
 * holding what the hub was opened with. Each tab factory sets `hub` before it applies a preset, so
 * the tab can already reach the top bar then. Registration has to come before any of these
 * destinations is opened.
 */
#include "player/DevelopmentScreens.h"

#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "player/PlayerEtLayer.h"
#include "player/PlayerEvaluationScene.h"
#include "player/PlayerResolve.h"
#include "player/PlayerStrengthenLayer.h"
#include "player/PlayerFosterLayer.h"
#include "player/PlayerSkillLayer.h"
#include "player/PlayerSyntLayer.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/JumpTable.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/TrainerScreens.h"

namespace {
constexpr int kPlayerFoster = 1001;
// These two index tab factories beside PlayerFosterLayer's own kTab constants, so their values
// must stay distinct from those.
constexpr int kTabResolve = 3;
constexpr int kSkillsTab = 2;
constexpr int kTrainerFoster = 1018;
}  // namespace

void registerDevelopmentScreens() {
    DetailFactories::setFactory(DetailFactories::kPlayerEvaluation, [](const DetailFactories::Args& args) -> engine::Node* {
        PlayerEvaluationScene* overlay = PlayerEvaluationScene::createWithID(args.a);
        // The opener's delegate goes straight onto the overlay, which is why a failed create must
        // be ruled out first.
        if (overlay) overlay->pDelegate = args.delegate;
        return overlay;
    });
    JumpTable::setScene(kPlayerFoster, [] { return PlayerFosterLayer::scene(); });
    // Evolution, strengthening and dismantling: the card a tab is opened on
    // is its target.
    PlayerFosterLayer::setTabFactory(PlayerFosterLayer::kTabEvolve,
                                     [](DevelopmentHub* hub, FosterPreset* preset) -> engine::Layer* {
                                         PlayerEtLayer* tab = PlayerEtLayer::create();
                                         if (!tab) return nullptr;
                                         tab->hub = hub;
                                         // release() gives the card up, so the tab has to own it
                                         // from here. It comes after the null check: when create
                                         // fails, the card still belongs to the preset.
                                         if (preset && preset->card) tab->presetTarget(preset->card.release());
                                         return tab;
                                     });
    PlayerFosterLayer::setTabFactory(PlayerFosterLayer::kTabStrengthen,
                                     [](DevelopmentHub* hub, FosterPreset* preset) -> engine::Layer* {
                                         PlayerStrengthenLayer* tab = PlayerStrengthenLayer::create();
                                         if (!tab) return nullptr;
                                         tab->hub = hub;
                                         if (preset && preset->card) tab->doChosePlayByMsg(preset->card.release());
                                         return tab;
                                     });
    // Takes nothing from the preset, so a card in it stays with the preset.
    PlayerFosterLayer::setTabFactory(kTabResolve, [](DevelopmentHub* hub, FosterPreset*) -> engine::Layer* {
        PlayerResolve* tab = PlayerResolve::create();
        if (tab) tab->hub = hub;
        return tab;
    });
    PlayerFosterLayer::setTabFactory(kSkillsTab, [](DevelopmentHub* hub, FosterPreset* preset) -> engine::Layer* {
        PlayerSkillLayer* tab = PlayerSkillLayer::create();
        if (!tab) return nullptr;
        tab->hub = hub;
        // Unlike the two tabs above, this one takes the unique_ptr itself. Card and blueprint are
        // tested separately, so a preset may carry either, both or neither.
        if (preset && preset->card) tab->presetCard(std::move(preset->card));
        if (preset && preset->hasBlueprint) tab->presetSynthesis(preset->blueprintId);
        return tab;
    });
    // `a` is the tab; a card tab copies the borrowed card, and tab 102 takes
    // its blueprint id from `b` (-1 from the bag).
    DetailFactories::setFactory(DetailFactories::kPlayerFoster, [](const DetailFactories::Args& args) -> engine::Node* {
        if (args.a == PlayerFosterLayer::kNoCardBase + 2) {
            // The address of a local is passed, so sceneWithTab must read the id before it
            // returns.
            const int blueprint = args.b;
            return PlayerFosterLayer::sceneWithTab(args.a, &blueprint);
        }
        return PlayerFosterLayer::sceneWithTab(args.a, args.card);
    });
    PlayerFosterLayer::setTabFactory(PlayerFosterLayer::kTabSynthesis, [](DevelopmentHub* hub, FosterPreset*) -> engine::Layer* {
        PlayerSyntLayer* tab = PlayerSyntLayer::create();
        if (tab) tab->hub = hub;
        return tab;
    });
    // The trainer hub: `a` is the tab (0-4 from a trainer's detail buttons);
    // the hub copies the borrowed card.
    JumpTable::setScene(kTrainerFoster, [] { return PlayerTrainerFoster::scene(); });
    DetailFactories::setFactory(DetailFactories::kTrainerFoster, [](const DetailFactories::Args& args) -> engine::Node* {
        return PlayerTrainerFoster::sceneWithTab(args.a, args.card);
    });
    registerTrainerDevelopmentTabs();
}

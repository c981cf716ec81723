/*
 * Registers the factories that build the trainer hub's five tabs; each gives its new layer the
 * hub, and the four made by registerTargetTab also pass on the preset trainer.
 */
#include "trainer/TrainerScreens.h"

#include <memory>
#include <utility>

#include "net/records/CardRecords.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/TrainerEvolutionLayer.h"
#include "trainer/TrainerSkillLayer.h"
#include "trainer/TrainerStoreLayer.h"
#include "trainer/TrainerStrengthenLayer.h"
#include "trainer/TrainerUpLayer.h"

namespace {

constexpr int kTabLevelUp = 1;
constexpr int kTabEvolution = 2;
constexpr int kTabStrengthen = 3;
constexpr int kTabTactics = 4;
constexpr int kTabBank = 5;

// A tab that takes the trainer its hub was opened with.
template <typename Tab>
void registerTargetTab(int tab) {
    PlayerTrainerFoster::setTabFactory(tab, [](DevelopmentHub* hub, std::unique_ptr<MSG_CARDINFO_RESPONSE> preset) -> engine::Layer* {
        Tab* layer = Tab::create();
        if (!layer) return nullptr;
        layer->hub = hub;
        // Ownership passes from preset to the layer here; when create fails, preset still frees
        // the record itself.
        if (preset) layer->doChosePlayByMsg(preset.release());
        return layer;
    });
}

}  // namespace

void registerTrainerDevelopmentTabs() {
    registerTargetTab<TrainerUpLayer>(kTabLevelUp);
    registerTargetTab<TrainerEvolutionLayer>(kTabEvolution);
    registerTargetTab<TrainerStrengthenLayer>(kTabStrengthen);
    registerTargetTab<TrainerSkillLayer>(kTabTactics);
    // The bank tab takes no target: the preset stays unnamed and is freed with the parameter.
    PlayerTrainerFoster::setTabFactory(kTabBank, [](DevelopmentHub* hub, std::unique_ptr<MSG_CARDINFO_RESPONSE>) -> engine::Layer* {
        TrainerStoreLayer* layer = TrainerStoreLayer::create();
        if (layer) layer->hub = hub;
        return layer;
    });
}

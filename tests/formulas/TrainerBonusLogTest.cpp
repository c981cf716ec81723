// The trainer tactic bonus writes its working to the debug log only: an
// ordinary run at Info level does not see it.
#include <memory>

#include "LogCapture.h"
#include "PowerFixture.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "net/records/DevelopmentRecords.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {

class TrainerBonusLogTest : public PowerFixture {};

// Makes the same call at both levels: the result must be 24 each time, and only the presence of
// the line may change with the level.
TEST_F(TrainerBonusLogTest, TheBonusLineIsADebugLine) {
    // The fifteen figures, 1 to 15, add up to 120, the sum in the expected line, and a fifth of
    // that is 24.
    writeTable("Trainer_Tactic.plist",
               D({{"1", D({{"quality", N(1)}, {"attack", A({N(1), N(2), N(3), N(4), N(5)})},
                           {"defense", A({N(6), N(7), N(8), N(9), N(10)})},
                           {"assist", A({N(11), N(12), N(13), N(14), N(15)})}})}}));
    GameApp* app = GameApp::getInstance();
    app->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    app->trainerList->iAttackTacticId = 1;
    app->trainerList->iAttackTacticLv = 1;
    // The level is global, so it is kept here and put back at the end; the checks between are
    // EXPECTs, which let a failing run still reach that line.
    const engine::LogLevel before = engine::getLogLevel();
    struct Row {
        engine::LogLevel level;
        bool written;
    };
    for (const Row row : {Row{engine::LogLevel::Info, false}, Row{engine::LogLevel::Debug, true}}) {
        engine::setLogLevel(row.level);
        testutil::LogCapture log;
        EXPECT_EQ(PlayerAttributeUtils::getAddAbByTrainer(), 120 / 5);
        EXPECT_EQ(log.contains("trainer tactic bonus: 120 + 0 -> 24"), row.written) << static_cast<int>(row.level);
    }
    engine::setLogLevel(before);
}

}  // namespace

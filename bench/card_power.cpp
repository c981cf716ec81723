// Power of a 300-card list with every lineup bonus in play: tags, the club's
// title, the coaching trainer's strengthen step and team training. List
// screens compute this for every card they show.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/CardRecords.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {

using engine::Value;

// The tables hold their numbers as strings, so integers are converted before they go in.
Value text(int v) {
    return Value(std::to_string(v));
}

Value dict(std::initializer_list<std::pair<const char*, Value>> entries) {
    Value::Dictionary d;
    for (const auto& [k, v] : entries) {
        d[k] = v;
    }
    return Value(std::move(d));
}

// Joins dir and file directly, so dir must end in a slash, as makeTables() returns it.
void write(const std::string& dir, const char* file, const Value& table) {
    std::ofstream(dir + file) << engine::PlistReader::toXml(table);
}

constexpr int kModels = 60;
constexpr int kTeams = 12;

// Design tables of the size the game ships for these lookups.
std::string makeTables() {
    // mkdtemp() overwrites the X's in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/card-power-XXXXXX";
    std::string dir = std::string(mkdtemp(pattern)) + "/";
    Value::Dictionary models, colours, tags, team3, lvlAdd, quality;
    // teamid cycles through the 12 teams, which gives each team five of the 60 models. setUpClub()
    // repeats this formula to fill its teams, so change both together.
    for (int m = 1; m <= kModels; ++m) {
        models[std::to_string(m)] = dict({{"quality", text(1 + m % 4)}, {"attack_r", text(70 + m % 20)},
                                          {"defense_r", text(60 + m % 15)}, {"assist_r", text(50 + m % 25)},
                                          {"teamid", text(1 + m % kTeams)}, {"type", text(1)}});
    }
    // Covers the colours 1 to 7 that fillCards() deals out; the 20 tags below likewise cover its
    // tag ids.
    for (int c = 1; c <= 7; ++c) {
        colours[std::to_string(c)] = dict({{"attack_Max", text(1000 + 150 * c)},
                                           {"defense_Max", text(900 + 140 * c)},
                                           {"assist_Max", text(800 + 130 * c)}});
    }
    for (int t = 1; t <= 20; ++t) {
        // The different divisors vary the mix of bonuses: tag 7 adds 0 to attack, 2 to defense and
        // 1 to assist.
        tags[std::to_string(t)] = dict({{"id", text(t)}, {"attack_add", text(t % 7)}, {"defense_add", text(t % 5)},
                                        {"assist_add", text(t % 3)}});
    }
    for (int t = 1; t <= kTeams; ++t) {
        team3[std::to_string(t)] = dict({{"teamid", text(t)}});
    }
    for (int l = 1; l <= 30; ++l) {
        lvlAdd[std::to_string(l)] = dict({{"addinfo3", text(l)}});
    }
    lvlAdd["10000"] = dict({{"addinfo3", text(40)}});
    for (int l = 1; l <= 3; ++l) {
        quality[std::to_string(l)] = dict({{"needlv3", text(10 * l)}, {"relateadd", text(l)}});
    }
    write(dir, "PlayerModel.plist", Value(models));
    write(dir, "PlayerColorProperty.plist", Value(colours));
    write(dir, "Player_Tag.plist", Value(tags));
    write(dir, "BuffInfo.plist", dict({{"team3", Value(team3)}}));
    write(dir, "BuffLvlAdd.plist", Value(lvlAdd));
    write(dir, "Buffquality.plist", Value(quality));
    // Key 7 must equal the iRoleValue13 set in setUpClub(), and 20100 in the next table the
    // coach's modelId, or those rows are not the ones the club refers to.
    write(dir, "TitleModel.plist",
          dict({{"7", dict({{"ID", text(7)}, {"rewards1", Value("2|0,5,5,5")}, {"rewards2", Value("2|3,2,2,2")}})}}));
    write(dir, "Trainer.plist", dict({{"20100", dict({{"strength1", Value("{3,20}")}, {"strength2", Value("{1,30}")},
                                                      {"strength3", Value("{5,40}")}})}}));
    return dir;
}

// Replaces the role, trainer and team records on the GameApp singleton. The counts in iNum are set
// by hand and must agree with the vectors beside them.
void setUpClub() {
    GameApp* app = GameApp::getInstance();
    app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    app->roleInfo->iRoleValue13 = 7;
    app->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    MSG_CARDINFO_RESPONSE coach;
    coach.modelId = 20100;
    coach.bUsed = 1;
    coach.iStrengthenNum = 6;
    app->trainerList->arrCard.push_back(coach);
    app->trainerList->iNum = 1;
    app->buffTeamList = std::make_unique<MSG_BUFFTEAM_LIST>();
    for (int t = 1; t <= kTeams; ++t) {
        MSG_BUFFTEAM_ITEM team;
        team.iTeamId = static_cast<uint32_t>(t);
        team.iTeamLevel = 2;
        // Team 1 alone is marked finished, so the list holds both cases.
        team.bFinished = t == 1 ? 1 : 0;
        for (int m = 1; m <= kModels; ++m) {
            // Same rule as teamid in makeTables(): model 13 gives 1 + 13 % 12 = 2 and joins team
            // 2.
            if (1 + m % kTeams == t) {
                MSG_BUFFPLAYER_ITEM p;
                p.iModelId = static_cast<uint32_t>(m);
                p.iLevel = static_cast<uint32_t>(m % 20);
                team.arrPlayer.push_back(p);
            }
        }
        // Set before push_back(), which copies the team; a later change to the local would not
        // reach the list.
        team.iNum = static_cast<uint32_t>(team.arrPlayer.size());
        app->buffTeamList->arrTeam.push_back(team);
    }
    app->buffTeamList->iNum = kTeams;
}

void fillCards(MSG_CARDINFO_LIST& list) {
    for (int i = 0; i < 300; ++i) {
        MSG_CARDINFO_RESPONSE c;
        c.cardId = static_cast<uint32_t>(i + 1);
        c.modelId = static_cast<uint16_t>(1 + i % kModels);
        c.color = static_cast<uint8_t>(1 + i % 7);
        // 7 and 200 share no factor, so the first 200 cards take each level from 1 to 200 once, in
        // scattered order, and the last 100 repeat the start. Card index 29 gets 1 + 203 % 200 =
        // 4.
        c.iLevel = static_cast<uint16_t>(1 + (i * 7) % 200);
        c.iStrengthenNum = static_cast<uint8_t>(i % 30);
        c.bUsed = static_cast<uint8_t>(i % 11);
        c.sk[0] = static_cast<uint8_t>(i % 10);
        c.sk[1] = static_cast<uint8_t>(i % 8);
        c.sk[2] = static_cast<uint8_t>(i % 6);
        c.tag = 2;
        c.tagId[0] = static_cast<uint8_t>(1 + i % 20);
        // Five places on in the ring of 20, so a card's two tags always differ: index 17 gets 18
        // and 3.
        c.tagId[1] = static_cast<uint8_t>(1 + (i + 5) % 20);
        list.arrCard.push_back(c);
    }
    list.iNum = 300;
}

// The library may call this several times while it settles the iteration count, so each call
// builds its own folder and club and removes them at the end. The setup stays outside the timed
// loop.
void BM_PowerOf300Cards(benchmark::State& state) {
    std::string dir = makeTables();
    engine::FileUtils::getInstance()->setSearchPaths({dir});
    // Comes after the search path is set, so that tables loaded from here on are found in the new
    // folder.
    PlayerAttributeUtils::destoryPlist();
    setUpClub();
    MSG_CARDINFO_LIST list;
    fillCards(list);
    for (auto _ : state) {
        int total = 0;
        for (const MSG_CARDINFO_RESPONSE& card : list.arrCard) {
            total += PlayerAttributeUtils::getPower(&card, 1);
        }
        // Keeps the compiler from dropping the sum, and with it the calls being measured.
        benchmark::DoNotOptimize(total);
    }
    // Counts cards, not passes, so the rate reads as cards per second while the reported time is
    // for the whole list.
    state.SetItemsProcessed(state.iterations() * 300);
    PlayerAttributeUtils::destoryPlist();
    GameApp::destroyInstance();
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
        state.SkipWithError("could not remove the table folder");
    }
}
BENCHMARK(BM_PowerOf300Cards)->Unit(benchmark::kMillisecond);

}  // namespace

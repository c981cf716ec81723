/*
 * Serves clock, text, energy, title and trainer values from the platform clock, the records held
 * by GameApp and the design tables. Title bonuses share one path: rewardsOf looks a title up and
 * cuts its "kind|value" texts with splitString, then getTitleAddByType sums plain kinds while
 * getPlayerTitleAddByPos reads kind 2 as a list per position. getMaxEnergy takes its title share
 * from the kind 4 sum, and updateEnergy caps at that maximum. updateEnergy also writes back to
 * GameApp: it moves energyTime and energyRemain together, and the next call counts from both.
 */
#include "public/toolkit/GameUtil.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "platform/Clock.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"

using engine::Value;

namespace {

constexpr int kEnergySecondsPerPoint = 300;

using tables::entryOf;
using tables::intField;
using tables::textField;

int leadingInt(const std::string& text) {
    return Value(text).intValue();
}

// The equipped title id; the record keeps it unsigned, the design reads 0 or
// a negative value as none.
int equippedTitle() {
    MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    return role ? static_cast<int32_t>(role->iRoleValue13) : 0;
}

// One "kind|value" reward text of a title.
struct TitleReward {
    int kind;
    std::string value;
};

// The rewards of a title, texts without a value left out; none for an id of
// 0 or less or one the table lacks.
std::vector<TitleReward> rewardsOf(int titleId) {
    std::vector<TitleReward> out;
    if (titleId <= 0) {
        return out;
    }
    TitleInfo title = GameUtil::getTitleInfoByID(titleId);
    // ID -1 is the mark getTitleInfoByID leaves when the table has no entry, so the texts are not
    // looked at.
    if (title.ID == -1) {
        return out;
    }
    for (const std::string* r : {&title.rewards1, &title.rewards2, &title.rewards3}) {
        std::vector<std::string> pieces = GameUtil::splitString(*r, "|");
        // "4|10" becomes kind 4 with value "10". An empty text gives no piece and "4" gives one,
        // so both are skipped before pieces[1] is read.
        if (pieces.size() >= 2) {
            out.push_back({leadingInt(pieces[0]), pieces[1]});
        }
    }
    return out;
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 10 ? "0%d" : "%d", v);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- clock

int GameUtil::getTimes() {
    return static_cast<int>(engine::Clock::nowSeconds());
}

int GameUtil::currentTimeInMS() {
    int64_t ms = engine::Clock::nowMilliseconds();
    int64_t seconds = ms / 1000;
    int64_t millis = ms % 1000;
    // The counter wraps in 32 bits by design; unsigned arithmetic gives the
    // wrap without undefined behaviour.
    uint32_t wrapped = static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(millis);
    uint32_t magnitude = (wrapped & 0x80000000u) ? 0u - wrapped : wrapped;
    // The one value whose magnitude has no int form (the wrap landing on the
    // lowest int) reads as 0 rather than as a negative count.
    return static_cast<int>(magnitude & 0x7fffffffu);
}

int GameUtil::getNowServerTime() {
    GameApp* app = GameApp::getInstance();
    // syncLocalTime has to come from the same clock as getTimes: with 5000 received at local
    // second 100, local second 160 gives 5060.
    return app->serverTimeSync + (getTimes() - app->syncLocalTime);
}

std::string GameUtil::getTimeBySec(int seconds) {
    char buf[32];
    // Divisions drop the rest, so 90000 seconds shows one day without its extra hour and 3599
    // shows 59 minutes. A negative count passes no test and ends in the seconds branch.
    if (seconds / 86400 >= 1) {
        std::snprintf(buf, sizeof buf, "%d天", seconds / 86400);
    } else if ((seconds % 86400) / 3600 >= 1) {
        std::snprintf(buf, sizeof buf, "%d小时", (seconds % 86400) / 3600);
    } else if (seconds / 60 >= 1) {
        std::snprintf(buf, sizeof buf, "%d分", seconds / 60);
    } else {
        std::snprintf(buf, sizeof buf, "%d秒", seconds);
    }
    return buf;
}

std::string GameUtil::getTimeStrBySec(int seconds) {
    if (seconds <= 0) {
        return "00:00:00";
    }
    // 90061 seconds gives "25:01:01": only minutes and seconds are reduced by a remainder.
    return twoDigits(seconds / 3600) + ":" + twoDigits((seconds % 3600) / 60) + ":" + twoDigits(seconds % 60);
}

// ---------------------------------------------------------------- text

std::vector<std::string> GameUtil::splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    std::string rest = text;
    if (!separator.empty()) {
        size_t pos = rest.find(separator);
        // The pos > 0 test ends the loop at a leading separator, so no empty piece is ever pushed.
        // An empty separator skips the loop and the whole text becomes the one piece.
        while (pos != std::string::npos && pos > 0) {
            out.push_back(rest.substr(0, pos));
            rest = rest.substr(pos + separator.size());
            pos = rest.find(separator);
        }
    }
    // After "a|b|" nothing is left here, so a closing separator adds no empty last piece.
    if (!rest.empty()) {
        out.push_back(rest);
    }
    return out;
}

int GameUtil::getCharCountByString(const std::string& text, const std::string& separator) {
    if (separator.empty()) {
        return 0;
    }
    int count = 0;
    size_t pos = text.find(separator);
    while (pos != std::string::npos) {
        ++count;
        // Moving on by one character, not by the separator's length, counts overlapping hits: "aa"
        // is found twice in "aaa".
        pos = text.find(separator, pos + 1);
    }
    return count;
}

int GameUtil::GBKToUTF8(std::string& text, const char* fromCharset, const char* toCharset) {
    if (!fromCharset || !toCharset) {
        return -1;
    }
    iconv_t cd = iconv_open(toCharset, fromCharset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return -1;
    }
    std::vector<char> in(text.begin(), text.end());
    // Room for four output bytes per input byte plus four for closing bytes; a 3 byte text gets
    // 16. If a target set needed more, iconv would fail and the text would stay unchanged.
    std::vector<char> out(text.size() * 4 + 4);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    bool ok = true;
    // Only (size_t)-1 is a failure; other results count characters converted in a non-reversible
    // way and are accepted. An empty text skips this call and converts to an empty text.
    if (inLeft > 0 && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        ok = false;
    }
    // A stateful target set may still owe its closing bytes.
    if (ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        ok = false;
    }
    iconv_close(cd);
    if (!ok || inLeft != 0) {
        return -1;
    }
    // The text is first written here, after every failure exit, which is what leaves it untouched
    // when -1 is returned.
    text.assign(out.data(), static_cast<size_t>(outPtr - out.data()));
    return 0;
}

// ---------------------------------------------------------------- energy

int GameUtil::getMaxEnergy() {
    MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    int vip = role ? role->iVip : 0;
    // VIP 3 with a title reward "4|10" gives 120 + 15 + 10 = 145. Without a role record the VIP
    // level counts as 0 and no title applies, so the result is 120.
    return 120 + 5 * vip + getTitleAddByType(4);
}

int GameUtil::updateEnergy() {
    GameApp* app = GameApp::getInstance();
    int now = getTimes();
    // energyRemain holds the seconds not yet turned into a point. With 100 left over and 650
    // seconds passed, elapsed is 750: two points are gained and 150 seconds carry over.
    int elapsed = app->energyRemain + now - app->energyTime;
    // A clock set back must not take energy away.
    if (elapsed < 0) {
        elapsed = 0;
    }
    // Stamp and remainder move together and before the role check. Storing only one of them would
    // count the same seconds twice or lose the part of a point already earned.
    app->energyTime = now;
    app->energyRemain = elapsed % kEnergySecondsPerPoint;
    int gained = elapsed / kEnergySecondsPerPoint;
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) {
        return 0;
    }
    int max = getMaxEnergy();
    int energy = role->iEnergy;
    // At or above the maximum nothing is written, so energy beyond the cap survives. The points
    // gained meanwhile are not saved up, since the stamp has already moved.
    if (energy < max) {
        // Capped in full integers before it is stored, however long the absence.
        int64_t raised = static_cast<int64_t>(energy) + gained;
        role->iEnergy = static_cast<decltype(role->iEnergy)>(raised < max ? raised : max);
    }
    return role->iEnergy;
}

// ---------------------------------------------------------------- titles

TitleInfo GameUtil::getTitleInfoByID(int titleId, const Value* entry) {
    const Value& e = entry ? *entry : entryOf(PLIST_TITLE, titleId);
    TitleInfo t;
    if (e.isNull()) {
        return t;
    }
    t.bagID = intField(e, "bagID");
    t.ID = intField(e, "ID");
    t.quality = intField(e, "quality");
    t.Category = intField(e, "Category");
    t.Type = intField(e, "Type");
    t.status = intField(e, "status");
    t.showtype = intField(e, "showtype");
    t.name = textField(e, "name");
    t.description = textField(e, "description");
    t.requirement = textField(e, "requirement");
    t.requirementNow = textField(e, "requirementNow");
    t.rewards1 = textField(e, "rewards1");
    t.rewards2 = textField(e, "rewards2");
    t.rewards3 = textField(e, "rewards3");
    return t;
}

int GameUtil::getTitleAddByType(int type) {
    int sum = 0;
    for (const TitleReward& reward : rewardsOf(equippedTitle())) {
        // Kind 2 values are comma separated lists for positions, not single amounts, so they are
        // left to getPlayerTitleAddByPos.
        if (type != 2 && reward.kind == type) {
            sum += leadingInt(reward.value);
        }
    }
    return sum;
}

PlayerAttribute GameUtil::getPlayerTitleAddByPos(int position, int titleId) {
    PlayerAttribute add;
    if (titleId < 0) {
        if (position < 1 || position > 5) {
            return add;
        }
        // The equipped id replaces the negative one before the key is built, so changing title
        // leads to another key instead of the former title's sum.
        titleId = equippedTitle();
    }
    // Only the title table decides it: kept by title and position.
    const int64_t id = (static_cast<int64_t>(static_cast<uint32_t>(titleId)) << 32) | static_cast<uint32_t>(position);
    return DesignTables::derived<PlayerAttribute>(PLIST_TITLE, DesignTables::Derived::TitleRewards, id, [&] {
        PlayerAttribute sum;
        for (const TitleReward& reward : rewardsOf(titleId)) {
            if (reward.kind != 2) {
                continue;
            }
            std::vector<std::string> numbers = splitString(reward.value, ",");
            // Missing numbers read as 0, so a short list such as "3,10" gives attack only.
            auto at = [&numbers](size_t i) { return i < numbers.size() ? leadingInt(numbers[i]) : 0; };
            int where = at(0);
            // The first number is the position served, 0 meaning every position. "3,10,5,0" adds
            // 10 attack and 5 defence at position 3 and nothing elsewhere.
            if (numbers.empty() || (where != position && where != 0)) {
                continue;
            }
            sum.iAttack += at(1);
            sum.iDefence += at(2);
            sum.iAssist += at(3);
        }
        return sum;
    });
}

PlayerAttribute GameUtil::getPlayerTrainerAddByPos(int position, int trainerModelId, int strengthenCount) {
    PlayerAttribute add;
    // A negative model also replaces the caller's strengthenCount with that of the first trainer
    // whose bUsed is 1. Without such a trainer the default result is returned.
    if (trainerModelId < 0) {
        const MSG_TRAINER_LIST* trainers = GameApp::getInstance()->trainerList.get();
        const MSG_CARDINFO_RESPONSE* coach = nullptr;
        if (trainers) {
            for (const MSG_CARDINFO_RESPONSE& card : trainers->arrCard) {
                if (card.bUsed == 1) {
                    coach = &card;
                    break;
                }
            }
        }
        if (!coach) {
            return add;
        }
        trainerModelId = coach->modelId;
        strengthenCount = coach->iStrengthenNum;
    }
    if (strengthenCount <= 1 || position < 1 || position > 5) {
        return add;
    }
    // Strengthening counts in pairs: a count of 7 gives step 3 and looks up 6, the same as a count
    // of 6. Counts of 0 and 1 have already returned, and counts from 12 up give step 6 or more and
    // no bonus.
    int step = strengthenCount / 2;
    if (step > 5) {
        return add;
    }
    TrainerStrengthADD s = PlayerAttributeUtils::getTrainerStrengthAddByModelId(trainerModelId, 2 * step);
    int value = 0;
    // Both arrays hold a position followed by its value. arrNow is tried first and the two are not
    // added up when both name this position.
    if (s.arrNow[0] == position) {
        value = s.arrNow[1];
    } else if (s.arrPre[0] == position) {
        value = s.arrPre[1];
    } else {
        return add;
    }
    add.iAttack = add.iDefence = add.iAssist = value;
    return add;
}

// ---------------------------------------------------------------- other lookups

std::string GameUtil::getTaskDesByID(int taskId) {
    return textField(entryOf(PLIST_GAMETHREETASK, taskId), "des");
}

GameUtil::BuffTeamInfo GameUtil::getBuffTeamInfoByID(int teamId) {
    BuffTeamInfo info;
    const Value& e = entryOf(PLIST_GAMETHREETEAM, teamId);
    if (e.isNull()) {
        return info;
    }
    // The id is set only once the entry is found, so an id of 0 tells the caller that the table
    // has no such team.
    info.id = teamId;
    info.logo = intField(e, "logo");
    info.name = textField(e, "name");
    return info;
}

// Levels up to 7 give 200, 8 and 9 give 240, and 10 and above give 300.
int GameUtil::getCardMaxNumByVip(int vip) {
    if (vip > 9) {
        return 300;
    }
    return vip > 7 ? 240 : 200;
}

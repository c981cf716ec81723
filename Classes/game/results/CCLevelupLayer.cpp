/*
 * Builds one dimmed pop-up in four forms through a single initialiser. The create functions only
 * choose the form and its numbers; initWithForm then places the pictures, starts the timers and,
 * for the club and career forms, slides in rows that set the old level passed in against the level
 * held in the app's records. Those records must therefore already carry the new level when the
 * pop-up is created. After the delay a timer either sets bQuit, which onTouchEnded waits for
 * before removing the layer, or removes the layer itself.
 */
#include "game/results/CCLevelupLayer.h"

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/RewardBlink.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

// Starting at 1 keeps every form apart from the 0 that iForm holds before initialisation.
enum Form { kClub = 1, kCareer, kCareerGuild, kTeamBuff };

// The club's automatic players: a club reaching this level without VIP gets this many.
constexpr int kAutoCountLevel = 30;
constexpr int kAutoCountAtLevel = 10;

constexpr float kGlowPulse = 0.6f;
constexpr float kRowFontSize = 34;
const engine::Rgb kYellow(255, 255, 0);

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

// This form passes no numbers because it shows only the glow and the title, without rows.
CCLevelupLayer* CCLevelupLayer::createCareerGuild() {
    return createForm(kCareerGuild, 0, 0);
}

CCLevelupLayer* CCLevelupLayer::createWithTeamBuffLv(int level) {
    return createForm(kTeamBuff, level, 0);
}

bool CCLevelupLayer::initWithForm(int form, int level, int energyGained) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    iForm = form;
    bQuit = false;
    const bool buff = form == kTeamBuff;
    // RewardBlink draws again while the place equals this value. -1 matches no place, so the first
    // sparkle may go to any of them, while the buff form's 0 rules out place 0 for its first one.
    iBlinkPos = buff ? 0 : -1;
    if (buff) {
        iBuffLevel = level;
    } else {
        iOldLevel = level;
        iEnergyGain = energyGained;
    }
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    // The buff form has no rows, so its title sits near the middle. The others lift it to 130
    // above, clear of the rows at +10, -70 and -150.
    const engine::Vec2 titlePoint(w / 2, buff ? h / 2 + 10 : h / 2 + 130);

    if (engine::Sprite* glow = engine::Sprite::create("winorover_yellow.png")) {
        glow->setPosition(titlePoint);
        addChild(glow);
        glow->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kGlowPulse, 90),
                                                                         engine::FadeTo::create(kGlowPulse, 255))));
    }
    if (engine::Sprite* title = engine::Sprite::create(buff ? "buff_teamup_show.png" : "winorover_font.png")) {
        title->setPosition(titlePoint);
        title->setScale(3);
        addChild(title);
        title->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.7f), engine::ScaleTo::create(0.3f, 1.0f)));
    }
    // The call stands before the delay, so the first sparkle does not wait the half second that
    // separates the later ones.
    runAction(engine::Forever::create(
        engine::Sequence::create(engine::Call::create(this, &CCLevelupLayer::createBlink), engine::Delay::create(0.5f))));
    // Only the buff form leaves by itself here; for the others the same delay merely unlocks
    // closing by touch.
    runAction(engine::Sequence::create(
        engine::Delay::create(kQuitDelay),
        engine::Call::create(this, buff ? &CCLevelupLayer::removeSelf : &CCLevelupLayer::chgbQuit)));

    GameApp* app = GameApp::getInstance();
    if (form == kClub) {
        MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
        // Without a role record the row shows the old level on both sides.
        const int level = role ? role->iLevel : iOldLevel;
        addRow(0, h / 2 + 10, "球队等级:", {{std::to_string(iOldLevel), false}, {"--", true}, {std::to_string(level), true}});
        addRow(1, h / 2 - 70, "加工资帽:",
               {{std::to_string(PlayerAttributeUtils::getSalaryCapByLevel(iOldLevel)), false},
                {"--", true},
                {std::to_string(PlayerAttributeUtils::getSalaryCapByLevel(level)), true}});
        addRow(2, h / 2 - 150, "获得体力:", {{std::to_string(iEnergyGain), true}});
        // Writes the shared role record in place, as a side effect of opening the pop-up. It
        // applies only when the record stands at exactly level 30 with iVip below 1.
        if (role && role->iLevel == kAutoCountLevel && role->iVip < 1) role->iAutoCount = kAutoCountAtLevel;
    } else if (form == kCareer) {
        const MSG_CAREERPLAYER_INFO* career = app->careerPlayerInfo.get();
        const int level = career ? career->iLevel : iOldLevel;
        addRow(0, h / 2 + 10, "球员等级:", {{std::to_string(iOldLevel), false}, {"--", true}, {std::to_string(level), true}});
    }
    return true;
}

// The bar starts centred half its width left of the window, just out of sight, and the labels
// travel with it as its children. Rows start 0.2 s apart: row 2 waits 0.9 s and arrives at 1.4 s.
void CCLevelupLayer::addRow(int row, float y, const std::string& caption, const std::vector<Value>& values) {
    engine::Sprite* bar = engine::Sprite::create("winorover_bg.png");
    if (!bar) return;
    const engine::Size size = bar->getContentSize();
    bar->setPosition(-size.width / 2, y);
    addChild(bar, 1);
    bar->runAction(engine::Sequence::create(
        engine::Delay::create(0.5f + 0.2f * static_cast<float>(row)),
        engine::MoveTo::create(0.5f, engine::Vec2(engine::Director::getInstance()->getWinSize().width / 2, y))));

    const float mid = size.height / 2;
    engine::TextLabel* label = engine::TextLabel::create(caption, "Arial-BoldMT", kRowFontSize);
    if (!label) return;
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(50, mid);
    bar->addChild(label);
    // Each value starts 5 points after the end of what stands before it.
    float x = label->getContentSize().width + 55;
    // A caption 150 points wide ends at 200, so the first value starts at 205; if that is 40 wide,
    // the next starts at 250. A label that cannot be created takes no room.
    for (const Value& value : values) {
        engine::TextLabel* text = engine::TextLabel::create(value.text, "Arial-BoldMT", kRowFontSize);
        if (!text) continue;
        text->setAnchorPoint(engine::Vec2(0, 0.5f));
        text->setPosition(x, mid);
        if (value.highlighted) text->setColor(kYellow);
        bar->addChild(text);
        x += text->getContentSize().width + 5;
    }
}

void CCLevelupLayer::onEnter() {
    engine::ColorLayer::onEnter();
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_lvup.mp3");
}

// Claiming the touch is also what brings its end to onTouchEnded.
bool CCLevelupLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// What counts is the moment of release: a touch that began before the delay ran out still closes
// the layer if it ends afterwards.
void CCLevelupLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    if (bQuit) removeFromParent(true);
}

void CCLevelupLayer::createBlink() {
    RewardBlink::add(this, iBlinkPos);
}

void CCLevelupLayer::chgbQuit() {
    bQuit = true;
}

// The flag is set first because the removal may destroy the layer; no member may be used after it.
void CCLevelupLayer::removeSelf() {
    bQuit = true;
    removeFromParent(true);
}

void CCLevelupLayer::doMenu(engine::Node*) {}

/*
 * Lets the player swap one skill of a card for another of the same category and quality, at a
 * price set by grade. init stores the card and slot, and initWithInfo fills m_skills and lays out
 * one cell for each entry; the index in m_skills links cell tag, selection and request. Confirming
 * the dialog sends the request, update polls for the answer, and replied charges the price, writes
 * the skill into the caller's card record and closes the screen. The card is held by pointer, so
 * it must outlive the screen.
 */
#include "player/SkillChooseLayer.h"

#include <algorithm>
#include <cmath>

#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "platform/Value.h"
#include "player/SkillChooseDelegate.h"
#include "player/SkillTabOwner.h"
#include "public/tables/DesignTables.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/SkillDes.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/DialogPollingUi.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

// Above the scroll view at 1 and the menu and page number at 2; the waiting display goes one
// higher still.
constexpr int kZToast = 5;
constexpr int kZWait = 6;
constexpr float kPageWidth = 800;
constexpr float kPageHeight = 390;
const engine::Rgb kOutline{141, 83, 9};
const char* const kLost = "请检查网络环境！";

// This screen tells a lost connection in its own words, over its dialogs.
class ReplacementPollingUi : public DialogPollingUi {
public:
    // One instance serves every screen of this kind, since the screen concerned is passed in with
    // each call.
    static ReplacementPollingUi& shared() {
        static ReplacementPollingUi ui;
        return ui;
    }
    void showNetworkErrorDialog(engine::Node* screen) override {
        if (CCDialog* dialog = CCDialog::creatWithModel(kLost, CCDialog::DIALOG_SHOWMODE_WARN))
            screen->addChild(dialog, kZToast, kTagNetworkDialog);
    }
};

}  // namespace

// Grades 2 to 7 map to entries 0 to 5: grade 2 costs 10000 gold and grade 5 costs 200 diamonds.
// Other grades get an empty Cost, for which the button shows no price.
SkillChooseLayer::Cost SkillChooseLayer::costOfGrade(int grade) {
    static const Cost kCosts[] = {{10000, false}, {20000, false}, {30000, false},
                                  {200, true},    {300, true},    {400, true}};
    if (grade < 2 || grade > 7) return {};
    return kCosts[grade - 2];
}

// Result codes count from 1, so code n is found at n - 1; keep the order when adding texts.
const std::vector<const char*>& SkillChooseLayer::errorTable() {
    static const std::vector<const char*> table = {"资金不足！", "类型不匹配！", "不能更换同种技能！",
                                                   "不能更换不同品质技能！", "捐献给球会副本的球员不能使用。"};
    return table;
}

SkillChooseLayer* SkillChooseLayer::createWithInfo(MSG_CARDINFO_RESPONSE* card, int slot) { return engine::createAutoreleased<SkillChooseLayer>(card, slot); }

bool SkillChooseLayer::init(MSG_CARDINFO_RESPONSE* card, int slot) {
    // The arguments are checked before the base is initialised, because pCard and the slot index
    // are used later without further tests.
    if (!card || slot < 0 || slot >= MSG_CARDINFO_RESPONSE::kSkillSlots || !engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    centre = Vec2(win.width / 2, win.height / 2);
    pCard = card;
    iSlot = slot;
    return initWithInfo();
}

// Grades the skill that is in the slot now, so the answer can change as soon as the slot is
// overwritten.
SkillChooseLayer::Cost SkillChooseLayer::cost() const {
    return costOfGrade(PlayerAttributeUtils::getSkNameBySkillId(pCard->skId[iSlot], pCard->sk[iSlot]).iQuailty);
}

// Offers skills of the old one's category and base quality but of a different s_category, leaving
// out those the card already has in any slot. If the skill table is missing, the list stays empty
// and the screen still opens.
bool SkillChooseLayer::initWithInfo() {
    const int level = pCard->sk[iSlot];
    const SkillDes old = PlayerAttributeUtils::getSkNameBySkillId(pCard->skId[iSlot], level);
    m_skills.clear();
    if (const engine::Value* table = PlayerAttributeUtils::sharePlist(PLIST_SKILL)) {
        if (table->isDictionary()) {
            for (const auto& [key, entry] : table->asDictionary()) {
                // The table's keys are the skill ids as text.
                const int id = std::atoi(key.c_str());
                const bool owned = std::find(std::begin(pCard->skId), std::end(pCard->skId), id) != std::end(pCard->skId);
                if (entry.objectForKey("category").intValue() == old.iCategory &&
                    entry.objectForKey("s_category").intValue() != old.iCategory_s &&
                    entry.objectForKey("quality").intValue() == old.iQuailtyBase && !owned) {
                    m_skills.push_back(id);
                }
            }
        }
    }
    const int count = int(m_skills.size());
    // Rounds up to whole pages. If kPerPage were 9, ten skills would give (10 + 8) / 9 = 2. An
    // empty list still counts as one page, so the scroll area keeps a valid width.
    iPageNum = std::max(1, (count + kPerPage - 1) / kPerPage);
    iPageWidth = int(kPageWidth);
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(centre + Vec2(0, -60));
        addChild(back);
    }
    engine::ScrollView* view = pagedView(engine::Size(kPageWidth, kPageHeight), this);
    // Half of the 800 page width to the left, which centres the view horizontally.
    view->setPosition(centre + Vec2(-400, -215));
    view->setContentSize(engine::Size(kPageWidth * float(iPageNum), kPageHeight));
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    for (int i = 0; i < count; ++i) {
        // Cells fill a page row by row, three across. The fifth cell of the first page has column
        // 1 and row 1, which places it at x 270 + 125 = 395 and y 327 - 130 = 197.
        const int page = i / kPerPage, column = (i % kPerPage) % 3, row = (i % kPerPage) / 3;
        // Looked up at the level of the skill it would replace.
        const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(m_skills[size_t(i)], level);
        engine::Node* cell = engine::Node::create();
        cell->setContentSize(engine::Size(245, 116));
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        cell->setPosition(kPageWidth * float(page) + 270 * float(column) + 125, 327 - 130 * float(row));
        if (engine::Sprite* bg = engine::Sprite::create("skillchoose_onebg1.png")) {
            bg->setAnchorPoint(Vec2(0, 0));
            cell->addChild(bg, 0, kTagCellBack);
        }
        if (engine::Sprite* icon = engine::Sprite::create(des.sImg)) {
            icon->setScale(0.9f);
            icon->setPosition(60, 58);
            cell->addChild(icon, 1);
        }
        if (engine::TextLabel* name = engine::TextLabel::create(des.sName, "Arial-BoldMT", 24)) {
            // The clamp keeps the index within 0 to 6 even for a grade outside 1 to 7.
            name->setColor(arrQualityRGB[std::clamp(des.iQuailty, 1, 7) - 1]);
            name->setPosition(178, 81);
            cell->addChild(name, 1);
        }
        if (engine::TextLabel* about = engine::TextLabel::create(des.sDes, "Helvetica", 18)) {
            about->setDimensions(engine::Size(140, 53));
            about->setAnchorPoint(Vec2(0, 1));
            about->setColor(engine::Rgb{213, 231, 255});
            about->setPosition(115, 55);
            cell->addChild(about, 1);
        }
        // doTouchSprite subtracts kFirstCellTag to get back the index into m_skills, so tags and
        // list order must stay in step.
        view->getContainer()->addChild(cell, 0, kFirstCellTag + i);
    }
    if (iPageNum > 1) {
        if (engine::TextLabel* page = engine::TextLabel::create("", "Arial-BoldMT", 40)) {
            page->setPosition(centre + Vec2(0, -270));
            addChild(page, 2, kTagPage);
        }
        // Needs the label to be a child already, as it finds it by tag.
        chgScrollPoint();
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    addButtons(menu, {{kTagBack, "btn_green.png", "返回", {-314, -271}}}, MENU_HANDLER(SkillChooseLayer::doMenu));
    // Built by hand rather than through addButtons because it carries a price line under its
    // caption: the caption at 65% of the height, the price at 30%.
    if (MyMenuItem* replace =
            MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(SkillChooseLayer::doMenu))) {
        replace->setPosition(centre + Vec2(314, -271));
        const engine::Size s = replace->getContentSize();
        if (engine::TextLabel* caption = engine::TextLabel::create("替换", GameUtil::getTTF(), 32)) {
            caption->setPosition(s.width / 2, s.height * 0.65f);
            GameUtil::createStroke(caption, kOutline, false, 2);
            replace->addChild(caption, 3);
        }
        const Cost c = cost();
        if (c.amount > 0) {
            if (engine::Sprite* coin = engine::Sprite::create(c.diamonds ? "home_diamond.png" : "home_gold.png")) {
                coin->setPosition(s.width / 2 - 20, s.height * 0.3f);
                replace->addChild(coin, 3);
            }
            if (engine::TextLabel* price =
                    engine::TextLabel::create(textformat::formatted("x%d", c.amount), GameUtil::getTTF(), 22)) {
                price->setAnchorPoint(Vec2(0, 0.5f));
                price->setPosition(s.width / 2, s.height * 0.3f);
                GameUtil::createStroke(price, kOutline, false, 2);
                replace->addChild(price, 3);
            }
        }
        menu->addChild(replace, 0, kTagReplace);
    }
    return true;
}

void SkillChooseLayer::onEnter() {
    SkillScreenLayer::onEnter();
    PanelSlide::slideIn(this);
}

// Notes where the finger and the scroll offset started, for comparison when the touch ends.
// Returning true claims the touch, so that its end is delivered here too.
bool SkillChooseLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void SkillChooseLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    // Only sideways movement separates a drag from a tap, as the pages scroll horizontally.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

void SkillChooseLayer::chgScrollPoint() {
    // With a single page the label does not exist, the cast gives null and nothing happens.
    // iCurPage counts from 0, so the first of three pages reads 1/3.
    if (auto* page = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPage)))
        page->setString(textformat::formatted("%d/", iCurPage + 1) + textformat::formatted("%d", iPageNum));
}

// Moves the selection by swapping background sprites under a fixed tag: the old cell gets the
// plain one, the new cell the highlighted one. Touching the selected cell again, or a tag outside
// the list, changes nothing.
void SkillChooseLayer::doTouchSprite(engine::Node* cell) {
    const int index = cell->getTag() - kFirstCellTag;
    if (index == iSelected || index < 0 || index >= int(m_skills.size())) return;
    engine::Node* container = pScrollView->getContainer();
    auto paint = [container](int i, const char* image) {
        engine::Node* c = container->getChildByTag(kFirstCellTag + i);
        if (!c) return;
        c->removeChildByTag(kTagCellBack, true);
        if (engine::Sprite* bg = engine::Sprite::create(image)) {
            bg->setAnchorPoint(Vec2(0, 0));
            c->addChild(bg, 0, kTagCellBack);
        }
    };
    if (iSelected >= 0) paint(iSelected, "skillchoose_onebg1.png");
    paint(index, "skillchoose_onebg2.png");
    iSelected = index;
}

void SkillChooseLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // While the panel slides out the buttons are still there; bLeaving keeps them from acting a
    // second time.
    if (!button || bLeaving) return;
    if (button->getTag() == kTagBack) {
        leave();
        return;
    }
    if (button->getTag() != kTagReplace) return;
    if (iSelected < 0) {
        if (CCDialog* toast = CCDialog::creatWithModel("请选择要交换的技能。", CCDialog::DIALOG_SHOWMODE_TOAST))
            addChild(toast, kZToast);
        return;
    }
    // Nothing is sent yet: the request leaves from closeDialog once the player agrees.
    if (CCDialog* dialog = CCDialog::creatWithModel("更换后技能等级为1，消耗的技能卡不返还，您确定要更换吗？",
                                                    CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
        dialog->pDelegate = this;
        addChild(dialog, kZToast);
    }
}

void SkillChooseLayer::closeDialog(int cancelled, int tag) {
    // Closing a warning, such as the lost connection dialog, also arrives here and must not count
    // as consent.
    if (cancelled != 0 || tag == CCDialog::kSourceWarn || iSelected < 0) return;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestReplace);
    request->addBytes(pCard->cardId, 4);
    // Slots are numbered from 1 in the request, so slot 0 is sent as 1. The payload is 4 + 1 + 2 =
    // 7 bytes.
    request->addBytes(unsigned(iSlot + 1), 1);
    request->addBytes(unsigned(m_skills[size_t(iSelected)]), 2);
    send(std::move(request), kZWait);
}

void SkillChooseLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestReplace}, ReplacementPollingUi::shared());
    // On frames without a reply the pointer is null, the cast yields null and nothing is done.
    auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    if (result) replied(result->result);
}

void SkillChooseLayer::replied(int result) {
    // Codes 1 to 5 pick their text from the table and higher ones show the network message. The
    // screen stays open with card and balance untouched, so another choice can be made.
    if (result != 0) {
        const std::vector<const char*>& table = errorTable();
        const char* text = result <= int(table.size()) ? table[size_t(result - 1)] : kLost;
        if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, kZToast);
        return;
    }
    // Charged as previewed; a grade without a price charges nothing.
    const Cost c = cost();
    GameApp* app = GameApp::getInstance();
    if (c.diamonds) {
        app->chgDiamond(-c.amount);
    } else {
        app->chgMoney(-c.amount);
    }
    const int skill = m_skills[size_t(iSelected)];
    // The price was read before this write, because cost() would now grade the new skill instead
    // of the old one.
    pCard->skId[iSlot] = uint16_t(skill);
    pCard->sk[iSlot] = 1;
    // Told after both fields are written, so a delegate that reads the card sees the new skill at
    // level 1.
    if (pDelegate) pDelegate->doChooseSkill(skill);
    leave();
}

// Blocks buttons and touches first, then slides out. Removal waits for the callback at the end,
// since removing the layer earlier would cut the animation short.
void SkillChooseLayer::leave() {
    bLeaving = true;
    setTouchEnabled(false);
    if (pOwner) pOwner->changeTopShow(0);
    PanelSlide::slideOut(this, LoadingLayer::kTag + 1, [this] { removeFromParent(); });
}

/*
 * Dismantles up to six chosen cards and shows beforehand which fragments each one yields. A slot
 * button opens the picker once the card list is loaded. The choice is kept as indexes into that
 * list, and doChoseExp draws it into a layer of its own. The dismantle button asks for
 * confirmation, closeDialog then has subUpInfo send the card ids, and the reply reaches resolved.
 * On success the card list is dropped, so the indexes lose their meaning and the count goes to
 * zero with it; the closing animation works only on the nodes still on screen.
 */
#include "player/PlayerResolve.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "platform/SettingsStore.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

using engine::Vec2;

namespace {

constexpr int kZPicker = 10;
constexpr int kZTitles = 10;
constexpr int kZDialog = 5;
constexpr int kZParticle = 3;
// The fragment icon stays dim at this opacity while the card is merely chosen; doUpAnim raises it
// to 255 after a successful dismantling.
constexpr uint8_t kYieldOpacity = 122;
const engine::Rgb kCaptionColour{64, 115, 154};
const engine::Rgb kCountOutline{0, 37, 88};

const char* const kIntro =
    "A与S球员可以分解为对应颜色的百搭碎片.\n100个百搭碎片可以合成一个百搭卡.\n阵容上的球员不能分解.";
const char* const kAfter = "碎片已经放入包裹,进入包裹合成百搭卡吧.";

// Slots fill the left column from the top, then the right one: slot 4 is column 1, row 1.
int column(int n) { return n / 3; }
int row(int n) { return n % 3; }

}  // namespace

const std::vector<const char*>& PlayerResolve::errorTable() {
    static const std::vector<const char*> table = {
        "分解失败:该球员不能分解", "分解失败:不能分解阵容中球员", "数据验证错误3", "捐献给球会副本的球员不能分解",
        "锁定球员不能分解", "球员在3v3阵容中不能分解", "生涯特训中球员不能分解。", "分解球员不能在生涯中",
    };
    return table;
}

// Slot 4, for example, stands at (-345 + 430, 100 - 130) = (85, -30) from the centre.
Vec2 PlayerResolve::slotAt(int n) { return Vec2(float(-345 + 430 * column(n)), float(100 - 130 * row(n))); }

// This lies 260 to the right of slotAt(n) in the same row. The two moves of 130 in doUpAnim rely
// on that distance to land the card on its fragments.
Vec2 PlayerResolve::yieldAt(int n) { return Vec2(float(-85 + 430 * column(n)), float(100 - 130 * row(n))); }

PlayerResolve* PlayerResolve::create() { return engine::createAutoreleased<PlayerResolve>(); }

bool PlayerResolve::init() {
    if (!DevelopmentTab::init()) return false;
    cardview::addSprite(this, "player_bg1.png", centre + Vec2(0, -60));
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    for (int n = 0; n < kSlots; ++n) {
        const int c = column(n), r = row(n);
        cardview::addSprite(this, "renwukuang_1.png", centre + slotAt(n));
        if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
            slot->setPosition(centre + slotAt(n));
            slot->runAction(engine::Forever::create(
                engine::Sequence::create(engine::FadeTo::create(1, 70), engine::FadeTo::create(1, 255))));
            // The slot buttons share one tag, so doMenu can't tell which was pressed; any of them
            // opens the picker for the whole choice.
            menu->addChild(slot, 0, kTagSlotButton);
        }
        cardview::addSprite(this, "resolve_dir.png", centre + Vec2(float(-220 + 440 * c), float(110 - 140 * r)));
        cardview::addSprite(this, "toolkuang.png", centre + yieldAt(n));
        cardview::addLabel(this, "分解", "Arial-BoldMT", 28, centre + Vec2(float(-220 + 440 * c), float(135 - 140 * r)),
                           kCaptionColour, kTagCaption + n);
    }
    if (MyMenuItem* resolve = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        resolve->setPosition(centre + Vec2(314, -271));
        resolve->addString("分解");
        menu->addChild(resolve, 0, kTagResolve);
    }
    // The chosen cards get a separate layer so that doChoseExp can empty it in one call without
    // touching the frames, captions and buttons built here.
    engine::Layer* chosen = engine::Layer::create();
    addChild(chosen, 2, kTagChosen);
    iMaxChosen = kSlots;
    return true;
}

void PlayerResolve::onEnter() {
    DevelopmentTab::onEnter();
    remind(kRemindKey, kIntro);
}

// With kRemindTimes at 2 the text shows for the stored counts 0, 1 and 2, that is three times;
// from the count 3 on the method returns at once.
void PlayerResolve::remind(const char* key, const char* text) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    const int seen = settings->getIntegerForKey(key, 0);
    if (seen > kRemindTimes) return;
    if (CCMessageDialog* dialog = CCMessageDialog::creatWithModel(text, 0)) addChild(dialog, kZDialog);
    settings->setIntegerForKey(key, seen + 1);
}

std::vector<int> PlayerResolve::awaitedIds() const { return {kRequestCards, kRequestResolve}; }

void PlayerResolve::getCardList() { sendList(kRequestCards); }

// The card list must be loaded before this is called; both callers see to that. Mode and delegate
// are set before initWithInfo so that they are in place while the picker builds itself, and a
// picker that fails to build is never added.
void PlayerResolve::openPicker() {
    PlayerExpLayer* picker = PlayerExpLayer::create();
    if (!picker) return;
    picker->mode = PlayerExpLayer::kModeResolve;
    picker->expDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    if (!picker->initWithInfo(pApp->allCardList.get(), nullptr)) return;
    addChild(picker, kZPicker);
}

void PlayerResolve::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagSlotButton) {
        // Without the list the press only starts the request; onReply opens the picker when the
        // list arrives, so the player needn't press again.
        if (!pApp->allCardList) {
            getCardList();
            return;
        }
        openPicker();
        return;
    }
    if (button->getTag() != kTagResolve) return;
    if (iChosenNum <= 0) {
        toast("请选择分解卡牌。");
        return;
    }
    if (CCDialog* dialog = CCDialog::creatWithModel("确认要分解这些球员吗?", CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
        // The dialog's answer comes back through closeDialog, which sends the request.
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

// Redraws the whole choice from arrChosenIndex and iChosenNum, so it can run after any change of
// the choice.
void PlayerResolve::doChoseExp() {
    engine::Node* layer = getChildByTag(kTagChosen);
    if (!layer) return;
    layer->removeAllChildren();
    const MSG_CARDINFO_LIST* list = pApp->allCardList.get();
    const int shown = std::min(iChosenNum, int(kSlots));
    for (int n = 0; n < shown && list; ++n) {
        const MSG_CARDINFO_RESPONSE* card = list->getCard(arrChosenIndex[n]);
        if (!card) continue;
        // What the slot shows of the card: its model and colour only.
        MSG_CARDINFO_RESPONSE face;
        face.modelId = card->modelId;
        face.color = card->color;
        face.iLevel = 1;
        if (PlayerCardItem* item = PlayerCardItem::createWithInfo(&face, kFaceType)) {
            item->setPosition(centre + slotAt(n));
            layer->addChild(item, 1, kTagFace + n);
        }
        // A card without yield shows its face alone; the server refuses it.
        const std::pair<int, int> yield = PlayerAttributeUtils::getResolveInfo(card->modelId, card->color);
        if (yield.second <= 0) continue;
        const int c = column(n), r = row(n);
        cardview::addLabel(layer, "百搭碎片", "Arial-BoldMT", 20, centre + Vec2(float(-220 + 440 * c), float(80 - 140 * r)),
                           cardview::qualityColor(card->color));
        // The icon's number is the item id less 10000: an id of 10003 would load ET3.png.
        engine::Sprite* sprite = engine::Sprite::create(textformat::formatted("ET%d.png", yield.first - 10000));
        if (!sprite) continue;
        sprite->setPosition(centre + yieldAt(n));
        sprite->setOpacity(kYieldOpacity);
        layer->addChild(sprite, 1, kTagYield + n);
        if (engine::TextLabel* count = engine::TextLabel::create(textformat::formatted("%d", yield.second), "Helvetica", 20)) {
            // Anchored at its lower right corner, the number grows to the left and stays inside
            // the icon's edge.
            count->setAnchorPoint(Vec2(1, 0));
            count->setPosition(sprite->getContentSize().width - 10, 5);
            GameUtil::createStroke(count, kCountOutline, false, 2);
            sprite->addChild(count, 1);
        }
    }
    // The loop covers all slots so that one no longer chosen gets its first caption back. With two
    // cards chosen, slots 0 and 1 change and slots 2 to 5 read as at the start.
    for (int n = 0; n < kSlots; ++n) setLabel(kTagCaption + n, n < iChosenNum ? "获得" : "分解");
}

// Sends one byte with the count, then four bytes for each card id; three cards make 13 bytes. The
// ids are collected first so that the count matches what is written even if an index gives no
// card.
void PlayerResolve::subUpInfo() {
    if (!pApp->allCardList || iChosenNum <= 0) return;
    std::vector<uint32_t> ids;
    for (int n = 0; n < iChosenNum && n < kSlots; ++n) {
        if (const MSG_CARDINFO_RESPONSE* card = pApp->allCardList->getCard(arrChosenIndex[n])) ids.push_back(card->cardId);
    }
    std::unique_ptr<CCMutableData> request = newRequest(kRequestResolve);
    request->addBytes(static_cast<unsigned>(ids.size()), 1);
    for (uint32_t id : ids) request->addBytes(id, 4);
    send(std::move(request));
}

void PlayerResolve::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    if (id == kRequestCards) {
        if (!storeCardList(reply)) return;
        openPicker();
        return;
    }
    if (id == kRequestResolve) {
        auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
        if (result) resolved(result->ival, result->sText);
    }
}

void PlayerResolve::resolved(int result, const std::string& titles) {
    if (showIfRefused(result, errorTable(), kRefusalInTraining, "生涯特训中球员不能分解。")) return;
    // The fragments are items: both lists are loaded again when next needed.
    pApp->cleanCardList();
    pApp->cleanPropsList();
    // The indexes pointed into the list just dropped, so the choice must end here. doUpAnim finds
    // its nodes by tag and needs neither the list nor the count.
    iChosenNum = 0;
    doUpAnim();
    remind(kOverRemindKey, kAfter);
    if (titles.size() > 2) {
        if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZTitles);
    }
}

// Card n starts 0.1 n seconds late and flies for 0.6 seconds, so slot 5 runs from 0.5 to 1.1. The
// loop stops at the first slot without a face.
void PlayerResolve::doUpAnim() {
    engine::Node* layer = getChildByTag(kTagChosen);
    if (!layer) return;
    for (int n = 0; n < kSlots; ++n) {
        engine::Node* face = layer->getChildByTag(kTagFace + n);
        if (!face) break;
        const float start = 0.1f * float(n);
        // The face swells and shrinks, turns twice and begins to fade halfway, all in parallel;
        // its removal waits until the longest part has ended. The callbacks capture bare node
        // pointers, and each runs as an action of the very node it captures.
        face->runAction(engine::Sequence::create(
            engine::Delay::create(start),
            engine::Parallel::create(
                engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f)),
                engine::Sequence::create(engine::MoveBy::create(0.3f, Vec2(130, 0)), engine::MoveBy::create(0.3f, Vec2(130, 0))),
                engine::RotateBy::create(0.6f, 720),
                engine::Sequence::create(engine::Delay::create(0.3f), engine::Call::create([this, face] { doFadeOut(face); }))),
            engine::RemoveFromParent::create()));
        if (engine::Node* yield = layer->getChildByTag(kTagYield + n)) {
            // The icon starts to brighten when the card is halfway and is full when the card
            // arrives: for slot 2 from 0.5 to 0.8 seconds. Then the burst fires.
            yield->runAction(engine::Sequence::create(engine::Delay::create(start + 0.3f), engine::FadeTo::create(0.3f, 255),
                                                      engine::Call::create([this, yield] { doFire(yield); })));
        }
    }
}

void PlayerResolve::doFadeOut(engine::Node* node) { GameUtil::fadeAnim(node, 0, 0.3f); }

void PlayerResolve::doFire(engine::Node* node) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist");
    if (!burst) return;
    burst->setDuration(0.2f);
    burst->setScale(0.6f);
    burst->setPosition(node->getContentSize().width / 2, 0);
    // As a child of the icon, the burst goes away with it when the chosen layer is next emptied.
    node->addChild(burst, kZParticle);
}

void PlayerResolve::closeDialog(int cancelled, int) {
    // This check comes first: when it returns true, the close is dealt with there and must not be
    // read as a confirmation that sends the request.
    if (leaveAfterRefusal()) return;
    if (cancelled == 0) subUpInfo();
}

// The code is ignored: after any refusal that gets here, both card lists are dropped and have to
// be loaded again.
void PlayerResolve::dropStaleCaches(int) {
    pApp->cleanCardList();
    pApp->cleanLineList();
}

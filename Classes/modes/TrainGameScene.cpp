/*
 * Builds the training entry's screen once in init, then runs it as a loop of requests and replies.
 * onEnter asks for the tries and the best score, and doMenu turns a press into a request once that
 * record is held. draw polls for replies and hands each one to onReply, which fills the labels,
 * replaces the scene or shows a toast. pInfo is the state both sides share: onReply sets it,
 * doMenu and chgTrainInfo read it.
 */
#include "modes/TrainGameScene.h"

#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/SignPlayerSprite.h"
#include "modes/SignleGameScene.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace {

using engine::Vec2;
using textformat::formatted;

// These orders all lie above the button menu, which is added at 2, so wait layers, toasts and the
// title layer cover the buttons.
constexpr int kZWaitInfo = 3;  // the tries and the game's table
constexpr int kZWaitAuto = 4;
constexpr int kZToast = 4;
constexpr int kZTitles = 10;
constexpr const char* kCaptionFont = "Helvetica";
constexpr const char* kValueFont = "Arial-BoldMT";
const Vec2 kCardAt(830, 390);
constexpr float kCardScale = 0.54f;

// A label at a design point, anchored at `anchor`.
engine::TextLabel* addText(engine::Node* on, const std::string& text, const char* font, float size, const Vec2& at,
                           const Vec2& anchor, int tag = engine::kInvalidTag) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(GameUtil::getPointByMid(at));
    on->addChild(label, 1, tag);
    return label;
}

}  // namespace

engine::Scene* TrainGameScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    // A layer that cannot be made leaves an empty scene, not a null one; null means the scene
    // itself failed.
    if (TrainGameScene* layer = create()) scene->addChild(layer, 0, kTagScreen);
    return scene;
}

TrainGameScene* TrainGameScene::create() { return engine::createAutoreleased<TrainGameScene>(); }

TrainGameScene::TrainGameScene() = default;
// Defined here because the header only declares MSG_SHOOTINFO_RESPONSE, and pInfo's unique_ptr
// needs the full type to delete it.
TrainGameScene::~TrainGameScene() = default;

bool TrainGameScene::init() {
    if (!engine::Layer::init()) return false;
    buildScreen();
    return true;
}

void TrainGameScene::buildScreen() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;

    // The frame of the mode screens: background, bottom, middle line, top bar.
    const engine::Texture::PixelFormat before = engine::Texture::defaultPixelFormat();
    // The default pixel format is shared by every picture loaded after it. Only the background is
    // loaded with RGB565, which has 16 bits a pixel and no alpha; the earlier format must be back
    // before the frame pictures load, or they would lose their transparency.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("home_bg.png");
    engine::Texture::setDefaultPixelFormat(before);
    if (background) {
        background->setPosition(W / 2, H / 2);
        addChild(background, -1);
    }
    // The anchors tie the bottom picture to the lower edge and the top bar to the upper one,
    // whatever the window's height is.
    const struct {
        const char* picture;
        Vec2 anchor;
        Vec2 at;
    } frame[] = {{"train_down.png", Vec2(0.5f, 0), Vec2(W / 2, 0)},
                 {"train_line.png", Vec2(0.5f, 0.5f), Vec2(W / 2, H / 2)},
                 {"train_top.png", Vec2(0.5f, 1), Vec2(W / 2, H)},
                 {"train_mid.png", Vec2(0.5f, 0.5f), Vec2(W / 2, H / 2 + 30)}};
    for (const auto& part : frame) {
        if (engine::Sprite* s = engine::Sprite::create(part.picture)) {
            s->setAnchorPoint(part.anchor);
            s->setPosition(part.at);
            addChild(s);
        }
    }
    if (engine::TextLabel* title = engine::TextLabel::create("训练赛", GameUtil::getTTF(), 40)) {
        title->setPosition(W / 2, H - 32);
        addChild(title, 1);
        GameUtil::createStroke(title, engine::Rgb::BLACK, false, 2);
    }

    // The featured player on the right.
    if (engine::Sprite* box = engine::Sprite::create("renwukuang_4.png")) {
        box->setPosition(GameUtil::getPointByMid(kCardAt));
        addChild(box);
    }
    addFeaturedCard();

    // What the training is, and today's numbers, on the left.
    addText(this, "简述:", kCaptionFont, 30, Vec2(155, 455), Vec2(1, 0.5f));
    if (engine::TextLabel* about = engine::TextLabel::create(
            "投篮训练,能够获得大量金币,请60秒内尽可能多的投篮命中.您也可以使用自动训练功能,训练会立即结束,但收益平均",
            kCaptionFont, 30, engine::Size(510, 180), engine::TextHAlignment::Left)) {
        // Anchored at its upper left corner, so the wrapped text runs down from the same height as
        // its caption.
        about->setAnchorPoint(Vec2(0, 1));
        about->setPosition(GameUtil::getPointByMid(165, 473));
        about->setColor(engine::Rgb(204, 238, 251));
        addChild(about, 1);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(GameUtil::getPointByMid(380, 270));
        line->setScaleX(590);
        addChild(line);
    }
    // Captions are anchored at their right end and values at their left: this one ends at x 225
    // and its value starts at 230, so the gap stays 5 however long the number is.
    addText(this, "剩余次数:", kCaptionFont, 25, Vec2(225, 230), Vec2(1, 0.5f));
    // This text and the best score's stand until the first 40003 record comes; chgTrainInfo finds
    // both labels by tag and replaces them.
    addText(this, "10/10", kValueFont, 25, Vec2(230, 230), Vec2(0, 0.5f), kTagTries);
    addText(this, "最好成绩:", kCaptionFont, 25, Vec2(550, 230), Vec2(1, 0.5f));
    addText(this, "10000", kValueFont, 25, Vec2(555, 230), Vec2(0, 0.5f), kTagBest);

    engine::Menu* buttons = engine::Menu::create();
    if (!buttons) return;
    // With the menu at the origin, the positions of its buttons read as the screen's own
    // coordinates.
    buttons->setPosition(0, 0);
    addChild(buttons, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(TrainGameScene::doMenu);
    // A size of 0 leaves the caption at the button's default size. Back and train keep 100 from
    // the window's sides, while the automatic button is placed from the design point below the
    // card.
    const struct {
        const char* picture;
        const char* caption;
        int size;
        int tag;
        Vec2 at;
    } items[] = {{"btn_green_1.png", "返回", 0, kTagBack, Vec2(100, 50)},
                 {"btn_yellow_1.png", "训练", 0, kTagTrain, Vec2(W - 100, 50)},
                 {"sort_btn.png", "自动训练", 30, kTagAuto, GameUtil::getPointByMid(830, 225)}};
    for (const auto& item : items) {
        MyMenuItem* button = MyMenuItem::createWithFileName(item.picture, this, press);
        if (!button) continue;
        if (item.size > 0) {
            button->addString(item.caption, item.size);
        } else {
            button->addString(item.caption);
        }
        button->setPosition(item.at);
        buttons->addChild(button, 0, item.tag);
    }
}

void TrainGameScene::addFeaturedCard() {
    const MSG_CARDINFO_RESPONSE* card = SignPlayerSprite::featuredCard(GameApp::getInstance()->lineList.get());
    // Without a featured card the box drawn before this call stays empty.
    if (!card) return;
    if (PlayerCardItem* item = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CARDBIG)) {
        item->setScale(kCardScale);
        item->setPosition(GameUtil::getPointByMid(kCardAt));
        addChild(item, 1, kTagCard);
    }
}

void TrainGameScene::onEnter() {
    engine::Layer::onEnter();
    // Asked at each entry and not in init, so a screen that is entered again gets fresh numbers.
    getTrainInfo();
}

void TrainGameScene::showWait(int z) {
    // One wait layer at a time: a request made while one is up keeps that layer, at the z order it
    // already has.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, z, LoadingLayer::kTag);
}

void TrainGameScene::showToast(const char* text) {
    if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, kZToast);
}

void TrainGameScene::getTrainInfo() {
    showWait(kZWaitInfo);
    SocketClient::sendInfoById(kRequestInfo);
}

void TrainGameScene::sendByAuto() {
    showWait(kZWaitAuto);
    SocketClient::sendInfoById(kRequestAuto);
}

void TrainGameScene::chgTrainInfo() {
    // Safe to call before the first record: the labels then keep their texts. With iValue1 3 and
    // iValue2 250 they read "3/10" and "250".
    if (!pInfo) return;
    if (auto* tries = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagTries))) {
        tries->setString(formatted("%d/10", pInfo->iValue1));
    }
    if (auto* best = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagBest))) {
        best->setString(std::to_string(pInfo->iValue2));
    }
}

void TrainGameScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    // Going back is handled before the record is looked at, so it works while the tries are still
    // unknown. If the hub's scene cannot be made, this screen stays.
    if (tag == kTagBack) {
        if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(hub);
        return;
    }
    if (tag != kTagTrain && tag != kTagAuto) return;
    // Without today's tries the buttons cannot tell: ask for them again.
    if (!pInfo) {
        getTrainInfo();
        return;
    }
    // The count is the one of the latest 40003 record; spending a try does not lower it here. The
    // server can still refuse a game, which onReply handles.
    if (pInfo->iValue1 == 0) {
        showToast(kNoTriesText);
        return;
    }
    if (tag == kTagTrain) {
        // The press only asks for the target table. The game's scene is made in onReply when the
        // table arrives, so this screen stays up until then.
        showWait(kZWaitInfo);
        SocketClient::sendInfoById(kRequestGame);
    } else {
        sendByAuto();
    }
}

// ---- Replies ----

void TrainGameScene::draw() {
    // pollingUi is a member because it carries state: its removeWaitLayer notes whether a wait
    // layer was up, and its showNetworkErrorDialog reads that note. On a frame without a reply the
    // result is null and nothing happens.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestInfo, kRequestGame, kRequestAuto}, pollingUi);
    if (reply) onReply(std::move(reply));
}

// Owns the reply: a record that no case takes over is freed on return.
void TrainGameScene::onReply(std::unique_ptr<MSG_HEAD> reply) {
    engine::Director* director = engine::Director::getInstance();
    switch (reply->getMsId()) {
    case kRequestInfo:
        if (auto* info = dynamic_cast<MSG_SHOOTINFO_RESPONSE*>(reply.get())) {
            // Ownership moves only after the cast has succeeded. reply must let go before pInfo
            // takes the same object, or both would delete it; a record of another type stays with
            // reply, and pInfo keeps its last value.
            reply.release();
            pInfo.reset(info);
            chgTrainInfo();
        }
        break;
    case kRequestGame:
        // A full table is the game's (the short reply is a refusal).
        if (auto* table = dynamic_cast<MSG_BASKET_RESPONSE*>(reply.get())) {
            // The table passes to the game's scene in the same way. If no scene comes back, this
            // screen simply stays.
            reply.release();
            if (engine::Scene* game = SignleGameScene::sceneWithTable(std::unique_ptr<MSG_BASKET_RESPONSE>(table))) {
                director->replaceScene(game);
            }
        } else {
            showToast(kNoTriesText);
        }
        break;
    case kRequestAuto:
        if (const auto* reward = dynamic_cast<const MSG_INT16_RESPONSE*>(reply.get())) {
            // A positive iMoney leaves for the scene with the score, which is also given the text.
            // Zero or less stays here with a toast.
            if (reward->iMoney > 0) {
                if (engine::Scene* backdrop = SignleGameScene::sceneWithScore(reward->iMoney, reward->iTextLen, reward->sText)) {
                    director->replaceScene(backdrop);
                }
            } else {
                showToast(kNoRewardText);
                // A text of two bytes or fewer opens no title layer. A longer one is passed on
                // whole, and its layer lies above the toast, 10 against 4.
                if (reward->sText.size() > 2) {
                    if (TitleGetLayer* titles = TitleGetLayer::createWithID(reward->sText)) addChild(titles, kZTitles);
                }
            }
        }
        break;
    default:
        break;
    }
}

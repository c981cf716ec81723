/*
 * Shows one card's detail panel as a full-screen overlay and surrounds it with the action menu
 * that suits the card. A static creator builds the panel, initWithPanel() embeds it, and one of
 * the menu builders adds buttons whose tags doMenu() later turns into a scene change, a dialog or
 * the career move. The variant and menuKind fields decide what a tag means, so the same number
 * leads to different places. The career move is asynchronous: a confirmed dialog sends a request,
 * update() polls for the reply, and handleCareerMove() applies it to the shared records in
 * GameApp. Touches that reach the layer itself close it.
 */
#include "public/cards/PlayerCardDetailListLayerNew.h"

#include <memory>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/PollingUi.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/cards/CareerHubDelegate.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailLayer.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"
#include "widgets/ParticleSystem.h"

using engine::Node;
using engine::Vec2;

namespace {

// Stacking order of the direct children. The sparkle of the career detail uses 5, which puts it
// over the panel and under the menu with its backdrop.
constexpr int kZPanel = 1;
constexpr int kZWait = 3;
constexpr int kZBackdrop = 7;
constexpr int kZMenu = 8;
constexpr int kZDialog = 10;
constexpr int kZNetworkDialogOnTop = 99;
// The type getTypeByModelId() yields for the career player's card. It also serves as the menuKind
// of the career menus, while -1 marks the trainer menu.
constexpr int kCareerTemplateType = 255;
// doToggle() compares the arrow's rotation with this exact value, so the same constant has to be
// the target of the opening turn.
constexpr float kArrowOpen = -135;
constexpr float kArrowSeconds = 0.4f;
constexpr float kButtonStep = 90;
constexpr float kButtonSeconds = 0.05f;

// The standard polling dialogs, except that this overlay shows the network
// error above its own dialogs.
class DetailPollingUi : public PollingUi {
public:
    void showSessionDialog(Node* screen, int reason) override { PollingUi::standard().showSessionDialog(screen, reason); }
    // Added at 99, so it covers a dialog of this overlay, which sits at 10. No delegate is set
    // here, so this code does not route its answer to closeDialog().
    void showNetworkErrorDialog(Node* screen) override {
        if (CCDialog* d = CCDialog::creatWithModel("请检查网络环境", CCDialog::DIALOG_SHOWMODE_WARN)) {
            screen->addChild(d, kZNetworkDialogOnTop, kTagNetworkDialog);
        }
    }
};

bool isTeamWildcard(const MSG_CARDINFO_RESPONSE* card) {
    return isTeamWildcardModel(card->modelId);
}

}  // namespace

// ---------------------------------------------------------------- creators

PlayerCardDetailListLayerNew* PlayerCardDetailListLayerNew::createWithList(const MSG_CARDINFO_RESPONSE* card, bool own,
                                                                           bool inLineup) {
    // The four -1 values equal the panel's own defaults for title, trainer model, trainer strength
    // and bonus mode.
    return createWithListOther(card, own, inLineup, -1, -1, -1, -1);
}

PlayerCardDetailListLayerNew* PlayerCardDetailListLayerNew::createWithListOther(const MSG_CARDINFO_RESPONSE* card,
                                                                                bool own, bool inLineup, int titleId,
                                                                                int trainerModel, int trainerStrength,
                                                                                int bonusMode) {
    return createPlayerDetailWithMsg(card, nullptr, own, inLineup, titleId, trainerModel, trainerStrength, bonusMode);
}

PlayerCardDetailListLayerNew* PlayerCardDetailListLayerNew::createPlayerDetailWithMsg(
    const MSG_CARDINFO_RESPONSE* card, const MSG_CAREERPLAYER_INFO* career, bool own, bool inLineup, int titleId,
    int trainerModel, int trainerStrength, int bonusMode) {
    if (!card) return nullptr;
    // The own flag does double duty: here it allows swiping in the panel, and in initWithList() it
    // is a condition for having a menu.
    PlayerCardDetailLayer* panel = PlayerCardDetailLayer::createWithCareerMsg(
        card, career, own, 0, inLineup, titleId, trainerModel, trainerStrength, bonusMode);
    auto* screen = new PlayerCardDetailListLayerNew();
    // Until autorelease() below, nothing else holds the new screen, so the failure path deletes it
    // directly.
    if (!panel || !screen->initWithPanel(panel, kNormal)) {
        delete screen;
        return nullptr;
    }
    // Has to follow initWithPanel(), because it reads the card from the panel and the guide step
    // from app, and both are set there.
    screen->initWithList(own);
    screen->autorelease();
    return screen;
}

// The second parameter is ignored. The panel gets no career record, cannot be swiped, and is
// created with kModeAlone as its bonus mode.
PlayerCardDetailListLayerNew* PlayerCardDetailListLayerNew::createInCareer(const MSG_CARDINFO_RESPONSE* card, bool) {
    if (!card) return nullptr;
    PlayerCardDetailLayer* panel = PlayerCardDetailLayer::createWithCareerMsg(card, nullptr, false, 0, false, 0, 0, 0,
                                                                              PlayerAttributeUtils::kModeAlone);
    auto* screen = new PlayerCardDetailListLayerNew();
    if (!panel || !screen->initWithPanel(panel, kCareerBag)) {
        delete screen;
        return nullptr;
    }
    screen->initCareerBag();
    screen->autorelease();
    return screen;
}

PlayerCardDetailListLayerNew* PlayerCardDetailListLayerNew::createCareerDetail(const MSG_CARDINFO_RESPONSE* card,
                                                                               const MSG_CAREERPLAYER_INFO* career,
                                                                               bool withMenu) {
    PlayerCardDetailLayer* panel = PlayerCardDetailLayer::createWithCareer(card, career);
    auto* screen = new PlayerCardDetailListLayerNew();
    if (!panel || !screen->initWithPanel(panel, kCareerDetail)) {
        delete screen;
        return nullptr;
    }
    // Without the menu the overlay is for viewing only; a touch on the layer still closes it.
    if (withMenu) screen->initCareerDetail();
    screen->autorelease();
    return screen;
}

// Common first step of the creators. The panel becomes a child under its own tag, so the tree
// keeps it alive and the panel field is a plain pointer. errorState starts at 0, which
// closeDialog() reads as "no fatal error shown".
bool PlayerCardDetailListLayerNew::initWithPanel(PlayerCardDetailLayer* detail, int kind) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 0))) return false;
    app = GameApp::getInstance();
    variant = kind;
    errorState = 0;
    panel = detail;
    addChild(panel, kZPanel, panel->getTag());
    panel->setEmbedded(true, this);
    return true;
}

// ---------------------------------------------------------------- menus

void PlayerCardDetailListLayerNew::addToggle() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Stays hidden until the menu opens. On a 960 x 640 window it sits at x = 490 + 105 = 595 and
    // y = 320 - 249 - 35 = 36.
    engine::Sprite* backdrop = engine::Sprite::create("playerdt_btn_bg_1.png");
    // An empty sprite replaces a picture that cannot be loaded, because the toggle's position is
    // computed from the backdrop's position and width.
    if (!backdrop) backdrop = engine::Sprite::create();
    backdrop->setPosition(float(int(win.width / 2 + 10) + 105), win.height / 2 - 249 - 35);
    backdrop->setVisible(false);
    addChild(backdrop, kZBackdrop, kTagBackdrop);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialog);
    addChild(menu, kZMenu, kTagMenu);
    MyMenuItem* toggle = MyMenuItem::createWithoutAnim("detail_menu_top_1.png", this,
                                                       MENU_HANDLER(PlayerCardDetailListLayerNew::doToggle));
    // Without a toggle addButton() finds nothing to line up with and adds no buttons, so
    // buttonCount does not grow.
    if (!toggle) return;
    toggle->setPosition(backdrop->getPositionX() + backdrop->getContentSize().width / 2, win.height / 2 - 249);
    menu->addChild(toggle, 1, kTagToggle);
    // The arrow is a separate child so that it can turn while the toggle itself keeps still. Its
    // position is therefore relative to the toggle, not to the screen.
    engine::Sprite* arrow = engine::Sprite::create("detail_menu_top_1.png");
    if (!arrow) arrow = engine::Sprite::create();
    arrow->setPosition(toggle->getContentSize().width / 2, toggle->getContentSize().height / 2);
    toggle->addChild(arrow, 1, kTagArrow);
    menuArrow = arrow;
}

// Needs addToggle() first. Every button starts hidden at the same spot, 20 px above the toggle;
// showMenu() spreads them out. A size of 0 or less leaves the caption at the default size of
// addString().
MyMenuItem* PlayerCardDetailListLayerNew::addButton(int tag, const char* caption, int size) {
    Node* menu = getChildByTag(kTagMenu);
    Node* toggle = menu ? menu->getChildByTag(kTagToggle) : nullptr;
    if (!toggle) return nullptr;
    MyMenuItem* b =
        MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(PlayerCardDetailListLayerNew::doMenu));
    if (!b) return nullptr;
    if (size > 0) {
        b->addString(caption, size);
    } else {
        b->addString(caption);
    }
    const float top = toggle->getPositionY() + toggle->getContentSize().height / 2;
    b->setPosition(toggle->getPositionX(), top + 20 + b->getContentSize().height / 2);
    b->setVisible(false);
    menu->addChild(b, 0, tag);
    // showMenu() walks the tags from 1 to this count, so a menu has to number its buttons from 1
    // without gaps.
    ++buttonCount;
    return b;
}

// Gives nullptr when there is no menu, no child with that tag, or a child of another type; callers
// test for it.
MyMenuItem* PlayerCardDetailListLayerNew::button(int tag) const {
    Node* menu = getChildByTag(kTagMenu);
    return menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void PlayerCardDetailListLayerNew::initWithList(bool own) {
    const MSG_CARDINFO_RESPONSE* card = panel->getCard();
    // Any one of these leaves the card without a menu: not owned, guide step 6 or lower, a
    // non-zero iDivisionUse, or a team wildcard model.
    if (!card || !own || app->guideStep <= 6 || card->iDivisionUse != 0 || isTeamWildcard(card)) return;
    addToggle();
    // The career type is tested before iModel, so a card of that type gets the career menu
    // whatever its iModel holds.
    if (PlayerAttributeUtils::getTypeByModelId(card->modelId) == kCareerTemplateType) {
        menuKind = kCareerTemplateType;
        addButton(1, "换人", 34);
        addButton(2, careerMoveCaption(), 34);
    } else if (card->iModel != 0) {
        menuKind = -1;
        // The order is significant: doMenu() passes tag - 1 to the trainer scene, so the fourth
        // caption (tag 4) opens it with 3.
        const char* captions[5] = {"更换", "升级", "进化", "强化", "战术"};
        for (int i = 0; i < 5; ++i) addButton(i + 1, captions[i], 0);
    } else {
        // Tags 1 to 3 become 0 to 2 for the player scene, and tag 4 opens the lineup with the
        // card's id. Reordering the captions means changing doMenu() too.
        const char* captions[4] = {"升级", "进化", "技能", "换人"};
        for (int i = 0; i < 4; ++i) addButton(i + 1, captions[i], 34);
    }
}

void PlayerCardDetailListLayerNew::initCareerDetail() {
    if (app->guideStep <= 6) return;
    menuKind = kCareerTemplateType;
    addToggle();
    const char* captions[4] = {"属性", "技能", "进化", "特训"};
    for (int i = 0; i < 4; ++i) addButton(i + 1, captions[i], 34);
    // Tag 5 is the number careerMoveButton() returns for this variant, which is how the caption is
    // found again after a move.
    addButton(5, careerMoveCaption(), 34);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A one-off sparkle over the figure; it leaves by itself when it ends.
    if (engine::ParticleSystem* star = engine::ParticleSystem::create("ui_zi_star.plist")) {
        star->setPosition(win.width / 2 + 44, win.height / 2 - 89);
        addChild(star, 5);
    }
}

// This variant has a single button that is visible from the start, so there is neither a toggle
// nor a backdrop. onEnter() takes the button away again if the parent turns out not to be a hub.
void PlayerCardDetailListLayerNew::initCareerBag() {
    if (app->guideStep <= 6) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialog);
    addChild(menu, kZMenu, kTagMenu);
    MyMenuItem* b =
        MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(PlayerCardDetailListLayerNew::doMenu));
    if (!b) return;
    b->addString("换人", 34);
    b->setPosition(win.width / 2 + 265, win.height / 2 - 249);
    menu->addChild(b, 0, 1);
    buttonCount = 1;
}

// Names the move a tap would make, not the present state: with iCareerModel at 1 it offers the
// return to the team. Missing role info gives the other caption.
const char* PlayerCardDetailListLayerNew::careerMoveCaption() const {
    return app->roleInfo && app->roleInfo->iCareerModel == 1 ? "归队" : "返回生涯";
}

int PlayerCardDetailListLayerNew::careerMoveButton() const {
    return variant == kCareerDetail ? 5 : 2;
}

// The hub is simply the parent node. The result is nullptr until the overlay has been added to
// one, so the creators cannot ask for it.
CareerHubDelegate* PlayerCardDetailListLayerNew::hub() const {
    return dynamic_cast<CareerHubDelegate*>(getParent());
}

void PlayerCardDetailListLayerNew::doToggle(engine::RefCounted*) {
    if (!menuArrow) return;
    // The arrow's angle is the menu's state. During the 0.4 s turn it lies between 0 and -135,
    // matches neither case, and the tap is dropped.
    const float r = menuArrow->getRotation();
    if (r == 0) {
        menuOpen = true;
        menuArrow->runAction(engine::RotateTo::create(kArrowSeconds, kArrowOpen));
    } else if (r == kArrowOpen) {
        menuOpen = false;
        menuArrow->runAction(engine::RotateTo::create(kArrowSeconds, 0));
    } else {
        return;  // still turning
    }
    // menuOpen has to be set before this call, since showMenu() reads it for the backdrop. The
    // buttons move by relative steps, so a new slide must not start during an old one. Five
    // buttons need 0.2 s, well within the 0.4 s in which the toggle ignores taps; more than nine
    // would outlast it.
    showMenu(menuOpen, buttonCount);
}

void PlayerCardDetailListLayerNew::showMenu(bool open, int count) {
    Node* backdrop = getChildByTag(kTagBackdrop);
    // Used at once when opening, but as the last step of each button's slide when closing, so the
    // backdrop stays until the buttons are hidden. It reads menuOpen when it runs, not when it is
    // created.
    auto follow = [this, backdrop] {
        if (backdrop) backdrop->setVisible(menuOpen);
    };
    if (open) follow();
    for (int i = 1; i <= count; ++i) {
        MyMenuItem* b = button(i);
        if (!b) continue;
        // Lower tags travel further and end higher. With five buttons, button 1 rises 4 * 90 = 360
        // px and button 5 stays where it is.
        const float lift = float(count - i) * kButtonStep;
        // Delay and travel add up to the same total for each button: with five, button 1 waits 0 s
        // and moves 0.2 s, button 4 waits 0.15 s and moves 0.05 s. They all arrive together.
        const float seconds = float(count - i) * kButtonSeconds;
        if (open) {
            b->setVisible(true);
            b->runAction(engine::Sequence::create(engine::Delay::create(float(i - 1) * kButtonSeconds),
                                                  engine::MoveBy::create(seconds, Vec2(0, lift))));
        } else {
            b->runAction(engine::Sequence::create(engine::Delay::create(float(i - 1) * kButtonSeconds),
                                                  engine::MoveBy::create(seconds, Vec2(0, -lift)), engine::Hide::create(),
                                                  engine::Call::create(follow)));
        }
    }
}

// The card handed over is the panel's own copy, so the pointer is good only while the panel lives.
// If the factory gives nothing, or a node that is not a scene, the current scene stays.
void PlayerCardDetailListLayerNew::openScene(int destination, int a, int b) {
    DetailFactories::Args args;
    args.a = a;
    args.b = b;
    args.card = panel ? panel->getCard() : nullptr;
    args.delegate = this;
    Node* node = DetailFactories::create(DetailFactories::Destination(destination), args);
    if (auto* scene = dynamic_cast<engine::Scene*>(node)) engine::Director::getInstance()->replaceScene(scene);
}

void PlayerCardDetailListLayerNew::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || !panel || !panel->getCard()) return;
    const int tag = item->getTag();
    const MSG_CARDINFO_RESPONSE* card = panel->getCard();
    const bool inCareer = app->roleInfo && app->roleInfo->iCareerModel == 1;
    // Tested before variant and menuKind, because the reviews tag means the same in every menu.
    // The menu is disabled while the reviews are shown, and closeEvaluationLayer() enables it
    // again.
    if (tag == kTagReviews) {
        if (Node* menu = getChildByTag(kTagMenu)) static_cast<engine::Menu*>(menu)->setEnabled(false);
        DetailFactories::Args args;
        args.a = card->modelId;
        args.delegate = this;
        if (Node* reviews = DetailFactories::create(DetailFactories::kPlayerEvaluation, args)) addChild(reviews, kZDialog);
        return;
    }
    if (variant == kCareerBag) {
        // The hub's slot picker takes over; only the hub can offer it.
        if (CareerHubDelegate* h = hub()) {
            h->showChooseLine();
            // Comes last because removal can release this layer; nothing after it may touch a
            // member.
            close();
        }
        return;
    }
    if (variant == kCareerDetail) {
        if (tag == 5) {
            changeCareerPosAlert();
        } else if (tag >= 1 && tag <= 4) {
            // Training is open only while the player is in career mode. The move on tag 5 is
            // handled above, so it works in both modes.
            if (!inCareer) {
                toast("球员已归队，不能进行培养!");
                return;
            }
            // The tab travels through a stored app value, not through an argument, so it has to be
            // set before the jump scene is created. Tag 3, for example, stores 2.
            app->setIntValue(kCareerTabValue, tag - 1);
            engine::Director::getInstance()->replaceScene(JumpLayer::scene(kCareerJumpCode));
        }
        return;
    }
    if (menuKind == kCareerTemplateType) {
        if (tag == 1) {
            // The reverse of the training rule: in career mode the player cannot be put into a
            // lineup.
            if (inCareer) {
                toast("球员已回到生涯模式，不能放到阵容上!");
                return;
            }
            openScene(DetailFactories::kLineupByCard, int(card->cardId), 0);
        } else if (tag == 2) {
            changeCareerPosAlert();
        }
        return;
    }
    if (menuKind == -1) {
        if (tag >= 1 && tag <= 5) openScene(DetailFactories::kTrainerFoster, tag - 1, 0);
        return;
    }
    if (tag >= 1 && tag <= 3) {
        openScene(DetailFactories::kPlayerFoster, tag - 1, 0);
    } else if (tag == 4) {
        openScene(DetailFactories::kLineupByCard, int(card->cardId), 0);
    } else if (tag == 5) {
        const int team = tables::intField(tables::entryOf(PLIST_MODEL, card->modelId), "teamid");
        openScene(DetailFactories::kRoleInfoBuff, team, card->modelId);
    }
}

void PlayerCardDetailListLayerNew::closeEvaluationLayer() {
    if (Node* menu = getChildByTag(kTagMenu)) static_cast<engine::Menu*>(menu)->setEnabled(true);
}

// ---------------------------------------------------------------- career move

void PlayerCardDetailListLayerNew::toast(const char* text) { dialog(text, CCDialog::DIALOG_SHOWMODE_TOAST, false); }

// With answered set, the button pressed comes back through closeDialog(); otherwise the dialog is
// information only. If it cannot be created, nothing is shown.
void PlayerCardDetailListLayerNew::dialog(const char* text, int model, bool answered) {
    if (CCDialog* d = CCDialog::creatWithModel(text, model)) {
        if (answered) d->pDelegate = this;
        addChild(d, kZDialog);
    }
}

void PlayerCardDetailListLayerNew::changeCareerPosAlert() {
    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) return;
    if (role->iCareerModel == 1) {
        // The role's times are end times in server time. With now at 1000, an end at 1060 still
        // blocks the move and one at 1000 no longer does. Only the first matching reason is shown.
        const uint32_t now = uint32_t(GameUtil::getNowServerTime());
        if (now < role->iSkillUpTime1 || now < role->iSkillUpTime2 || now < role->iSkillUpTime3) {
            toast("您有尚未结束的技能CD，不能归队!");
        } else if (now < role->iStrengthTime) {
            toast("您有尚未结束的特训CD，不能归队!");
        } else if (now < role->iCareerDoubleTime) {
            toast("生涯赛双倍经验时间未结束，不能归队!");
        } else {
            dialog("确定生涯球员暂停生涯比赛归队参加传统比赛？", CCDialog::DIALOG_SHOWMODE_CONFIRM, true);
        }
        return;
    }
    // Without a career card in the list the server has the last word: it
    // answers 1 when the club has no career player.
    const MSG_CARDINFO_RESPONSE* card = app->allCardList ? app->allCardList->getCareerCard() : nullptr;
    // A non-zero bUsed means the card still holds a lineup place, which has to be given up before
    // the player goes back to career mode.
    if (card && card->bUsed != 0) {
        toast("请将生涯球员替换下阵容后再返回生涯模式进行训练。");
        return;
    }
    dialog("暂时不需要生涯球员进行传统比赛，返回生涯模式进行训练？", CCDialog::DIALOG_SHOWMODE_CONFIRM, true);
}

void PlayerCardDetailListLayerNew::changeCareerPos() {
    // The loading layer doubles as the sign of a request under way: while a child has its tag,
    // another call sends nothing.
    if (!app->roleInfo || getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kRequestCareerMove, 2);
    SocketClient::addSessionKey(*request);
    // Sends the mode wanted, not the present one: 0 asks for 1, and any other value asks for 0.
    request->addBytes(app->roleInfo->iCareerModel == 0 ? 1u : 0u, 1);
    // Has to be the last write, since the length is taken from the bytes collected so far.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

void PlayerCardDetailListLayerNew::closeDialog(int button, int) {
    // After a fatal error any answer closes the overlay. Otherwise only button 0, the
    // confirmation, starts the request.
    if (errorState != 0) {
        close();
        return;
    }
    if (button == 0) changeCareerPos();
}

void PlayerCardDetailListLayerNew::update(float) {
    static DetailPollingUi ui;
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestCareerMove}, ui);
    if (!reply) return;
    auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    // A reply of an unexpected type counts as -1 and ends in the system error dialog.
    handleCareerMove(result ? result->getValidate() : -1);
}

void PlayerCardDetailListLayerNew::handleCareerMove(int result) {
    // Indexed by the server's result. The first two entries only pad the table, since 0 and 1 are
    // handled elsewhere.
    static const char* const kRefusals[8] = {nullptr,
                                             nullptr,
                                             "与当前状态相同无需设置。",
                                             "球员在升级或强化中，不能归队。",
                                             "球员在5v5阵容中，不能回生涯。",
                                             "球员在3v3阵容中，不能回生涯。",
                                             "球员捐献球会副本，不能回生涯。",
                                             "生涯赛双倍经验未结束，不能归队。"};
    if (result == 0 && app->roleInfo) {
        MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
        // The reply carries no new mode, so the local record is flipped to match. This comes
        // before the rest because the caption and the card's position depend on it.
        role->iCareerModel = role->iCareerModel == 0 ? 1 : 0;
        const bool inCareer = role->iCareerModel == 1;
        if (variant == kCareerDetail) {
            if (CareerHubDelegate* h = hub()) h->showCareerPlayer();
        }
        if (MSG_CARDINFO_RESPONSE* card = app->allCardList ? app->allCardList->getCareerCard() : nullptr) {
            // Back in career mode the list card takes the position from the career record; back in
            // the team it becomes 0, which changeCareerPosAlert() reads as not in use.
            const int pos = inCareer ? PlayerAttributeUtils::getCareerPlayerInfo(app->careerPlayerInfo.get()).iPos : 0;
            card->bUsed = uint8_t(pos);
            card->iCareerUsed = pos;
        }
        // The button differs by variant, and button() gives nullptr where the menu was not built,
        // so the relabelling is then skipped.
        if (MyMenuItem* b = button(careerMoveButton())) b->addString(careerMoveCaption(), 34);
        toast(inCareer ? "球员成功返回生涯模式。" : "球员归队成功。");
        return;
    }
    // A refusal leaves errorState at 0, so the overlay stays open and the move can be tried again.
    if (result >= 2 && result <= 7) {
        toast(kRefusals[result]);
        return;
    }
    // Must not end up as 0, or closeDialog() would take the answer for a confirmation. A result of
    // 0 gets here only without role info and becomes -1; a result of 9 stays 9.
    errorState = result == 1 ? 1 : (result == 0 ? -1 : result);
    dialog(result == 1 ? "您没有生涯球员。" : "系统错误，请重试。", CCDialog::DIALOG_SHOWMODE_WARN, true);
}

// ---------------------------------------------------------------- stage and touches

void PlayerCardDetailListLayerNew::onEnter() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    ColorLayer::onEnter();
    // The hub's own action is offered only over the hub.
    if (variant == kCareerBag && !hub()) {
        if (Node* menu = getChildByTag(kTagMenu)) {
            menu->removeChildByTag(1);
            buttonCount = 0;
        }
    }
    // Replies are polled only while the overlay is on stage; onExit() ends it.
    scheduleUpdate();
}

void PlayerCardDetailListLayerNew::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    ColorLayer::onExit();
    engine::TextureCache::getInstance()->purgeUnused();
}

// Claims each touch offered to the layer and, as touches are swallowed, keeps it from listeners
// that come later in the order.
bool PlayerCardDetailListLayerNew::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PlayerCardDetailListLayerNew::onTouchEnded(engine::Touch*, engine::Event*) { close(); }

// Removes the overlay with cleanup and may drop the last reference to it, so callers return
// straight afterwards.
void PlayerCardDetailListLayerNew::close() { removeFromParent(true); }

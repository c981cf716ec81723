#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "node/Layer.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/cards/PlayerSelectDelegate.h"
#include "public/cards/PlayerSelectOwner.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_HEAD;
struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
class CCMutableData;
namespace engine {
class TextLabel;
}
class DevelopmentHub;
class GameApp;

// What every growth tab of the development hubs shares: the wait layer, the
// reply poll that takes the tab's replies whether or not its wait layer is
// up, the kept refusal code with its dialog and the return to the home hub,
// the toasts and dialogs, the guide arrow and the paged material row.
class DevelopmentTab : public engine::Layer,
                       public PlayerSelectDelegate,
                       public PlayerExpSelectDelegate,
                       public MyScrollTool,
                       public CCDialogDelegate,
                       public PlayerSelectOwner {
public:
    static constexpr int kTagTab = 1000;        // the tab inside its hub
    static constexpr int kTagPicker = 9999;
    static constexpr int kTagArrow = 654322;
    // The network dialog keeps 1234567; the success particle has its own tag
    // so a failure during an animation is still shown, and outlives it.
    static constexpr int kTagParticle = 1234560;
    static constexpr int kTagMaterialSlot = 2000;
    static constexpr int kTagTargetSlot = 2001;
    static constexpr int kTagSubmit = 2002;
    static constexpr int kTagTargetFace = 2003;
    static constexpr int kTagPageBack = 2004;
    static constexpr int kTagPageOn = 2005;
    static constexpr int kTagPageMenu = 3000;
    static constexpr int kTagRow = 3001;
    static constexpr int kTagPageLight = 123;
    static constexpr int kRowPage = 660;
    static constexpr int kRowSlots = 6;
    static constexpr int kZArrow = 5;
    static constexpr int kZWait = 6;

    static constexpr int kRequestCards = 20000;
    static constexpr int kRequestBuffs = 54000;
    static constexpr int kGuidedBase = 12000;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    void chgScrollPoint() override;
    const PlayerExpSelectDelegate* getMaterialSelection() const override { return this; }
    virtual void doReceive(void* /*data*/) {}
    virtual void doMenu(engine::RefCounted* sender) = 0;
    // The buttons the frame builds (material slots, page buttons) call doMenu.
    void doSlot(engine::RefCounted* sender);
    // The guide arrow "help_dir.png" under 654322 on `owner`, bobbing.
    static void addGuideArrow(engine::Node* owner, const engine::Vec2& at, bool flipped);

    DevelopmentHub* hub = nullptr;  // not owned: the hub holds the tab
    int keptErrorCode() const { return iErrorCode; }
    int pendingAction() const { return iPendingAction; }
    bool busy() const { return bBusy; }
    int helpStep() const { return iHelpStep; }
    // Loads the team buffs the top bar shows.
    void getBuffList();

    // The panel backdrop "player_bg1.png" 60 below the centre, a 16-bit
    // texture with alpha (it is large).
    static void addPanelBackdrop(engine::Node* owner);
    // A label on `parent` over the panel (z 2), anchored as given.
    static engine::TextLabel* placeLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                                         const engine::Vec2& at, const engine::Vec2& anchor, const engine::Rgb& colour,
                                         int tag = engine::kInvalidTag);

    // The refusal text of code n: the n-th entry, else "数据验证错误%d".
    static std::string refusalText(const std::vector<const char*>& table, int code);

protected:
    // The reply ids the tab handles; the poll hands each to onReply.
    virtual std::vector<int> awaitedIds() const = 0;
    virtual void onReply(std::unique_ptr<MSG_HEAD> reply) = 0;
    // Drops what a refusal of that code may have made stale.
    virtual void dropStaleCaches(int code) = 0;

    bool waiting() const;
    void showWait();
    // A request begun with its id and the session key; send adds the
    // length head and shows the wait layer first.
    std::unique_ptr<CCMutableData> newRequest(int id);
    void send(std::unique_ptr<CCMutableData> request);
    void sendList(int id);
    // The hub's top bar with the team buffs, loading them first when they
    // are not cached.
    void showTopInfoWithBuffs();
    // A buff-list reply stored and the top bar shown; false when the reply
    // is not the buff list.
    bool takeBuffList(std::unique_ptr<MSG_HEAD>& reply);
    // Stores a card-list reply in GameApp; false when it is not one.
    bool storeCardList(std::unique_ptr<MSG_HEAD>& reply);

    // The material picker in that mode on `list` (the player cards when
    // none), sliding in from the right under `tag`; false when it could not
    // be built.
    bool openExpPicker(int mode, const MSG_CARDINFO_RESPONSE* target, int tag, MSG_CARDINFO_LIST* list = nullptr);

    void toast(const std::string& text);
    void message(const std::string& text);
    void confirm(const std::string& text);
    // Keeps the code and shows its refusal dialog; closing it goes home.
    void showRefusal(int code, const std::vector<const char*>& table);
    // A growth reply's result shown: the code the server gives while a
    // card is in career training as a toast of its own text, any other
    // code through showRefusal; false on success.
    bool showIfRefused(int result, const std::vector<const char*>& table, int inTrainingCode,
                       const char* inTrainingText);
    // The dialog of a kept code closed: the stale caches go, then home.
    bool leaveAfterRefusal();

    void showArrow(const engine::Vec2& at, bool flipped);
    void removeArrow();

    // The material row: pages of six slots for the chosen materials.
    void buildMaterialRow(const MSG_CARDINFO_LIST* list, int faceType);
    void restartBlinking();
    void addPageButtons();
    void addLabel(int tag, const std::string& text, const engine::Vec2& at, float size, bool left,
                  const engine::Rgb& color);
    void setLabel(int tag, const std::string& text);
    // A preview number read back from its label; empty counts as 0.
    int labelValue(int tag) const;

    GameApp* pApp = nullptr;
    int iPendingAction = 0;
    int iErrorCode = 0;
    int iHelpStep = 0;
    bool bBusy = false;
    engine::Vec2 centre;
};

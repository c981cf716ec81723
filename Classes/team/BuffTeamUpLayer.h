#pragma once

#include <memory>
#include <string>
#include <vector>

#include "node/Layer.h"
#include "platform/Value.h"
#include "public/cards/PlayerExpOwner.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_BUFFTEAM_LIST;
struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
class BuffPanelOwner;
class BuffPlayerItem;
class GameApp;

// The panel of one training team, slid in over the team-training tab: the
// team's level, its players' cap and the next one, the related team's bonus
// and a cell per player. For the own club a player is trained with material
// cards chosen in the material picker (54002) and the team advances to its
// next level (54001); another club's panel is read-only.
class BuffTeamUpLayer : public engine::Layer,
                        public MyScrollTool,
                        public PlayerExpSelectDelegate,
                        public PlayerExpOwner,
                        public CCDialogDelegate {
public:
    static constexpr int kTagBackground = 2000;
    static constexpr int kTagMenu = 1000, kTagBack = 1001, kTagAdvance = 1002;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagCell = 10000;
    static constexpr int kTagHint = 3000;    // on a cell: it has material
    static constexpr int kTagEffect = 4000;  // in the list: the level-up effect
    static constexpr int kTagPicker = 9999;
    static constexpr int kTagBlocker = 22002;
    static constexpr int kPageWidth = 930, kViewHeight = 330;
    static constexpr int kPerPage = 5;
    static constexpr int kZPanelWait = 3, kZContainerWait = 10, kZOver = 10;
    static constexpr int kRequestCards = 20000, kRequestTeams = 54000, kRequestAdvance = 54001, kRequestTrain = 54002;
    enum Pending { kNone = 0, kAdvanced = 1, kOpenChooser = 2, kTrained = 3, kReloadTeams = 4 };

    // The refusals of 54001 shown as toasts, and those shown in a message
    // dialog whose closing goes home; any other code reads "数据验证错误%d".
    struct AdvanceRefusal {
        int code;
        const char* text;
        bool toast;
    };
    static const std::vector<AdvanceRefusal>& advanceRefusals();
    static std::string advanceRefusalText(int code, bool* toast);

    static BuffTeamUpLayer* createWithId(const engine::Value& team, int clubId, const MSG_BUFFTEAM_LIST* list,
                                         int modelToPreselect, float completionRate);
    bool initWithId(const engine::Value& team, int clubId, const MSG_BUFFTEAM_LIST* list, int modelToPreselect,
                    float completionRate);
    ~BuffTeamUpLayer() override;
    const char* describe() const override { return "BuffTeamUpLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void doTouchSprite(engine::Node* cell) override;

    void beginUpAnim(int flag) override;
    void doChoseExp() override;
    void closeDialog(int button, int tag) override;
    void doMenu(engine::RefCounted* sender);

    void showBuffCardMain(const MSG_BUFFTEAM_LIST* list);
    void setUpBtnShow();
    void showUpCardList();
    void changePlayerLvl(int model);

    int getTeamId() const { return iTeamId; }
    int getTeamLevel() const { return iTeamLevel; }
    int getPending() const { return iPending; }
    int getAllComplete() const { return iAllComplete; }
    const MSG_CARDINFO_RESPONSE* templateCard() const { return m_template.get(); }
    // The players in display order (model ids).
    std::vector<int> shownModels() const;
    BuffPlayerItem* cellOf(int model) const;

private:
    bool ownClub() const { return iMode == 1; }
    BuffPanelOwner* owner() const;
    const MSG_BUFFTEAM_LIST* ownerList() const;
    engine::Node* container() const;
    engine::Node* content() const;
    int modelAt(int key) const;
    void buildRelatedBlock();
    void addHint(engine::Node* cell);
    void requestCards();
    void rebuildAfterAdvance();
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void trained(std::unique_ptr<MSG_HEAD> reply);
    void advanced(std::unique_ptr<MSG_HEAD> reply);
    void close();

    GameApp* pApp = nullptr;
    engine::Value m_team;
    const MSG_BUFFTEAM_LIST* m_givenList = nullptr;  // the tab's, when no tab holds the panel
    int iClubId = -1;
    int iMode = 1;
    int iTeamId = 0;
    int iTeamLevel = 1;
    int iTopLevel = 0;
    int iAddType = 3;
    int iRelatedId = 0;
    int iFinished = 0;
    int iAllComplete = 0;
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_template;
    int iSelectModel = 0;
    int iPreselect = 0;
    int iPending = kNone;
    int iUpState = 0;
    int iErrorCode = 0;
    bool bFirstBuild = true;
    bool bReplay = false;
    bool bEntered = false;
    bool bClosing = false;
    std::vector<int> m_order;     // 1-based keys of the "player" dictionary
    std::vector<int> m_level;     // by key - 1
    std::vector<int> m_material;  // by key - 1
};

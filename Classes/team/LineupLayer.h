#pragma once

#include <memory>

#include "node/Layer.h"
#include "public/cards/PlayerSelectDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"
#include "team/BenchSelectDelegate.h"
#include "team/LineupModel.h"

struct MSG_HEAD;
class LineupFrameDelegate;

// The line-up editor, the first tab of the line-up scene: the five
// starters (shown in the order 1, 2, 5, 4, 3), the bench of five and, on a
// second page, the camp's three starters and substitute. Slot buttons open
// the single-card picker (starters) or the bench and camp picker; the save
// button checks and sends both line-ups. The data and rules are the
// LineupModel's; this class draws them and talks to the server.
class LineupLayer : public engine::Layer,
                    public PlayerSelectDelegate,
                    public BenchSelectDelegate,
                    public CCDialogDelegate,
                    public MyScrollTool,
                    public LineupModel::SlotViews {
public:
    // Tags other code dispatches on.
    static constexpr int kTagSave = 1000;
    static constexpr int kTagRestore = 1005;
    static constexpr int kTagBack = 1006;
    static constexpr int kTagStarterButton = 2000;  // + position 1-5
    static constexpr int kTagBenchButton = 3000;
    static constexpr int kTagSlotView = 3001;
    static constexpr int kTagDot = 4000;
    static constexpr int kTagCard = 5000;  // + position 1-14
    static constexpr int kTagCampButton = 6100;  // + position 11-13
    static constexpr int kTagCampSubstituteButton = 7101;
    static constexpr int kTagSlotMenu = 9997;
    static constexpr int kTagButtonMenu = 9998;
    static constexpr int kTagPicker = 9999;
    static constexpr int kTagUploadDialog = 1004;
    static constexpr int kTagHelp = 654322;
    static constexpr int kPageWidth = 850;
    // The guide arrow's lesson, and the value scripts read once the editor pops back.
    static constexpr int kLessonStep = LineupModel::kLessonStep;
    static constexpr int kReturnFlag = 8;
    static constexpr int kUploadFlag = 6;
    static constexpr int kUploadFlagWrite = 2;

    static LineupLayer* createWithLua();
    static LineupLayer* createWithHomePage(int mode);
    bool init() override;
    const char* describe() const override { return "LineupLayer"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // PlayerSelectDelegate, BenchSelectDelegate, CCDialogDelegate.
    void doChosePlay(int index) override;
    void doChoseCard() override;
    void resetCoin() override;
    void closeDialog(int button, int source) override;
    // LineupModel::SlotViews.
    void removeSlot(int position) override;
    void showSlot(int position, int cardIndex) override;
    // MyScrollTool.
    void chgScrollPoint() override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    void doMenu(engine::RefCounted* sender);
    void showLineup();
    void showSelectLayer();
    void showHelp();
    void calcSalary();
    void chgLabInfo();
    void saveLineup();
    // The checks of a save; a failure is toasted. True when the save may go.
    bool saveMainLine();
    // The request alone (the checks made), its wait layer on the parent.
    void sendSave();
    // The tab frame's close: the dialog to show (added by the caller), or
    // null. `stay` is false when the frame may leave now; a toast that keeps
    // the user here is added by the editor itself.
    engine::Node* close(bool* stay);
    void LuaServerSend();
    void getCardList();
    void getBuffList();
    // Pops the scene (script and camp entries) or goes to the hub.
    void leave();

    LineupModel model;
    LineupFrameDelegate* frame = nullptr;  // the tab frame; not owned
    int selectTag = 0;
    int benchMode = -1;
    bool skipPickerOnce = false;
    bool presetPending = false;
    int presetCardId = 0;
    int guideSubStep = 0;
    bool lineupShown = false;
    bool scriptMode = false;
    int homeMode = 0;
    bool leaveAfterSave = false;
    int saveError = 0;
    bool uploadReplied = false;

private:
    int currentPage() const;
    void buildSlots();
    void drawAll();
    void handleReply(std::unique_ptr<MSG_HEAD> reply);
    void onSaved(const std::string& titles);
    void onLineList();
    void onUpload(int count);
    void toast(const std::string& text, int z = 100);
    void addWait(engine::Node* on);
    bool guideAllows(int tag);
    engine::Vec2 slotPoint(int position) const;

    bool entered = false;
};

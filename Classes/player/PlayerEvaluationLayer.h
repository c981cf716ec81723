#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "node/Layer.h"
#include "player/PlayerEvaluationDelegate.h"
#include "player/PlayerEvaluationPraiseDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

class GameApp;
class PlayerEvaluationItem;
struct MSG_PLAYEREVALUATION_LIST;

// The review wall of one player model: the reviews three to a page, built as
// the pages come near, the day's praises and free posts left, the cooldown
// after a post, and the post and praise requests. The server keeps the
// counters and decides every limit; the wall checks them before asking.
class PlayerEvaluationLayer : public engine::Layer,
                              public MyScrollTool,
                              public PlayerEvaluationDelegate,
                              public PlayerEvaluationPraiseDelegate,
                              public CCDialogDelegate {
public:
    static constexpr int kRequestList = 59000;
    static constexpr int kRequestPost = 59001;
    static constexpr int kRequestPraise = 59002;

    static constexpr int kPageWidth = 850;
    static constexpr int kViewHeight = 365;
    static constexpr int kRowsPerPage = 3;
    static constexpr int kPraiseLimit = 5;
    static constexpr int kFreeReviews = 3;
    static constexpr int kReviewPrice = 50;
    static constexpr int kCoolingSeconds = 1800;
    static constexpr uint32_t kTagReview = 10000;  // + the review id, in unsigned arithmetic

    static constexpr int kTagMenu = 1000;
    static constexpr int kTagPost = 1001;
    static constexpr int kTagCostDialog = 2000;
    static constexpr int kTagInput = 2001;
    static constexpr int kTagStrip = 2002;
    static constexpr int kTagDiamonds = 2003;
    static constexpr int kTagPraisesLeft = 2004;
    static constexpr int kTagReviewsLeft = 2005;
    static constexpr int kTagBackdrop = 2006;
    static constexpr int kTagCooling = 2007;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = 4000;
    static constexpr int kTagEmpty = 4001;
    // The wall's toasts keep clear of the network dialog's tag.
    static constexpr int kTagToast = 1234568;

    static PlayerEvaluationLayer* createWithID(int modelId);
    ~PlayerEvaluationLayer() override;

    bool initWithID(int modelId);
    const char* describe() const override { return "PlayerEvaluationLayer"; }
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void chgScrollPoint() override;
    void doEvaluation(const char* text) override;
    void doPraise(uint32_t reviewId) override;
    void closeDialog(int button, int source) override;

    void getEvaluationList();
    void doEvaluationBegin();
    void showTopInfo();
    void showCooling();
    void updateCoolingCD(float dt);
    void showList();
    void showEvaluationInputLayer();
    void doMenu(engine::RefCounted* sender);

    // The row of a review, when built.
    PlayerEvaluationItem* reviewView(uint32_t reviewId) const;
    static int reviewTag(uint32_t reviewId) { return static_cast<int>(reviewId + kTagReview); }
    const MSG_PLAYEREVALUATION_LIST* list() const { return m_list.get(); }
    int reviewsUsed() const { return iReviewNum; }
    int praisesUsed() const { return iPraiseNum; }
    int cooldown() const { return iCoolTime; }

private:
    void send(int id, uint32_t first, const std::string* text);
    void toast(const std::string& text);
    void buildAround(int page);
    void showPageLabel();
    void posted(int result, int counter);
    void praised(int result, int counter);

    GameApp* pApp = nullptr;
    int iModelId = 0;
    std::unique_ptr<MSG_PLAYEREVALUATION_LIST> m_list;
    int iReviewNum = 0;
    int iPraiseNum = 0;
    int iCoolTime = 0;
    uint32_t iPraiseId = 0;
    int iShownPage = -1;
    // The text being posted, copied from the input dialog.
    std::string m_text;
    bool m_asked = false;
};

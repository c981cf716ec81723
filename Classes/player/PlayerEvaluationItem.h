#pragma once

#include "node/Node.h"

class PlayerEvaluationPraiseDelegate;
struct MSG_PLAYEREVALUATION_ITEM;

// One review on the wall, 280 x 360: author, date (device time), praise
// count with its heart button, and the text. It reads the review at
// creation and keeps only the id, so a newer list may replace the old one.
class PlayerEvaluationItem : public engine::Node {
public:
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagHeart = 1001;
    static constexpr int kTagPraise = 2000;
    static constexpr float kWidth = 280;
    static constexpr float kHeight = 360;

    static PlayerEvaluationItem* createWithInfo(const MSG_PLAYEREVALUATION_ITEM* review);

    bool initWithInfo(const MSG_PLAYEREVALUATION_ITEM* review);
    const char* describe() const override { return "PlayerEvaluationItem"; }

    void changePraiseCount(int count);
    void doMenu(engine::RefCounted* sender);

    int praiseCount() const { return iPraise; }
    uint32_t reviewId() const { return iReviewId; }

    PlayerEvaluationPraiseDelegate* pDelegate = nullptr;  // the wall; not owned

private:
    int iPraise = 0;
    uint32_t iReviewId = 0;
};

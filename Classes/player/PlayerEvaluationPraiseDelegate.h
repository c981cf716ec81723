#pragma once

#include <cstdint>

// What a review's heart button tells the wall.
class PlayerEvaluationPraiseDelegate {
public:
    virtual ~PlayerEvaluationPraiseDelegate() = default;
    virtual void doPraise(uint32_t /*reviewId*/) {}
};

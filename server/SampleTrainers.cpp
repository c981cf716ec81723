#include "SampleTrainers.h"

namespace {

// Keep in step with the "Trainer.plist" rows of scripts/make-sample-data.sh.
// 20000-20002 are the experience trainers: no tactics.
const SampleTrainer kTable[] = {
    {601, 2, {1, 2, 0}},
    {602, 3, {3, 4, 6}},
    {603, 4, {8, 5, 7}},
    {604, 1, {2, 0, 0}},
    {20000, 1, {}},
    {20001, 2, {}},
    {20002, 3, {}},
};

}  // namespace

const SampleTrainer* SampleTrainer::find(uint16_t model) {
    for (const SampleTrainer& trainer : kTable) {
        if (trainer.model == model) return &trainer;
    }
    return nullptr;
}

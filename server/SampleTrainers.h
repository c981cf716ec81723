#pragma once

#include <array>
#include <cstdint>

// The trainer models of the sample trainer table ("Trainer.plist" of
// scripts/make-sample-data.sh, which lists the same rows): what the stand-in
// needs to know of a trainer to tell which tactics it knows.
struct SampleTrainer {
    uint16_t model = 0;
    int quality = 1;
    // The model's keys "tactic1"-"tactic3"; 0 where the key is missing.
    std::array<uint16_t, 3> tactics{};

    // The row of that model, or null for a model the table does not list.
    static const SampleTrainer* find(uint16_t model);
};

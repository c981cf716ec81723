#pragma once

#include "net/records/CardRecords.h"

// The card record of a model no club owns: a preview, a reward, a book
// entry, a generated first team. The model and colour, level 1, the model's
// innate skills each at level 1, and every other field 0: no training
// bonus, so the views compute none.
class ModelCard {
public:
    ModelCard() = delete;

    static MSG_CARDINFO_RESPONSE create(int modelId, int colour);
    // The same, in the colour previews show a model in.
    static MSG_CARDINFO_RESPONSE preview(int modelId);
    // That colour: 1 for a model of quality 1, 3 for quality 4, 2 otherwise.
    static int previewColour(int modelId);
};

#pragma once

// What the recipes layer hands back to the synthesis tab that opened it:
// its table of found cards (five ints a recipe, the first four filled) and
// the recipe whose row button was pressed.
class RecipesSelectDelegate {
public:
    static constexpr int kRowWidth = 5;

    virtual ~RecipesSelectDelegate() = default;
    virtual void recipesQuickSelect(const int* rows, int row) = 0;
};

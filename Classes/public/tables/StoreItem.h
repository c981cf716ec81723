#pragma once

// One store entry: [0] id (-1 when absent), [1] type, [2] status, [3] item id,
// [4] category, [5] price, [6] price of ten, [9] discount; 7, 8, 10 and 11
// belong to the store screens.
struct StoreItem {
    int arr[12] = {};
};

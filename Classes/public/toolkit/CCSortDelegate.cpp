#include "public/toolkit/CCSortDelegate.h"

#include "platform/SettingsStore.h"

namespace {

constexpr int kLimitedModelFirst = 2001;
constexpr int kLimitedModelLast = 2999;

// The flag at the index, 0 for an index outside the flags: a value from the
// server or a script never reads past them.
int flagAt(const std::array<int, CCSortDelegate::kFlagCount>& flags, long long index, int first, int last) {
    if (index < first || index > last) return 0;
    return flags[static_cast<size_t>(index)];
}

}  // namespace

CCSortDelegate::CCSortDelegate()
    : iSortIndex(engine::SettingsStore::getInstance()->getIntegerForKey(kSortModelKey, 0)) {}

void CCSortDelegate::doChoseSort(int) {}

void CCSortDelegate::doChoseSortArr() {}

bool CCSortDelegate::getIsSortPlayer(int kind, int quality, int colour, int model) {
    const bool qualityPasses =
        !bQualityOn || flagAt(arrFlag, static_cast<long long>(quality) - 1, kFirstQualityFlag, kFirstColorFlag - 1) == 1;
    // Grey (colour 1) has no toggle, so it never passes an active colour filter.
    const bool colourPasses = !bColorOn || flagAt(arrFlag, static_cast<long long>(colour) + 2, kFirstColorFlag, kLimitFlag - 1) == 1;
    if (!qualityPasses || !colourPasses) return false;
    if (bLimitOn && kind == 0) return model >= kLimitedModelFirst && model <= kLimitedModelLast;
    return true;
}

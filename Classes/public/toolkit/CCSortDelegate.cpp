/*
 * Holds the filter state a list screen shares with its chooser and applies it to cards.
 * openSortChooser hands the chooser a pointer to this object; on confirm the chooser either passes
 * a stage index to doChoseSort, or fills arrFlag and the three group switches and calls
 * doChoseSortArr. The screen's overrides can then use takeStage or takeFilter to update its
 * button, and getIsSortPlayer to test each card against the flags.
 */
#include "public/toolkit/CCSortDelegate.h"

#include "app/GameConstants.h"
#include "node/Node.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/MyMenuItem.h"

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

std::string CCSortDelegate::stageCaption(int index) {
    const int names = int(sizeof arrCardColorName / sizeof arrCardColorName[0]);
    return index >= 0 && index < names ? std::string("排序:") + arrCardColorName[index] : std::string();
}

const char* CCSortDelegate::filterCaption(bool filtering) { return filtering ? "排序" : "排序:默认"; }

bool CCSortDelegate::anyFlag() const {
    for (int flag : arrFlag) {
        if (flag != 0) return true;
    }
    return false;
}

void CCSortDelegate::openSortChooser(engine::Node* screen, int selected, int mode) {
    CCSortLayer* chooser = CCSortLayer::createWithSort(selected, mode);
    if (!chooser) return;
    // The delegate must be set before chgBtnStates: without it the chooser walks zero flags and
    // would open with its toggles off.
    chooser->pDelegate = this;
    chooser->chgBtnStates();
    screen->addChild(chooser, kZSortChooser, kTagSortChooser);
}

void CCSortDelegate::captionSortButton(engine::Node* screen, int menuTag, int sortTag, const std::string& caption) {
    engine::Node* menu = screen ? screen->getChildByTag(menuTag) : nullptr;
    if (auto* sort = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(sortTag)) : nullptr) sort->addString(caption, 30);
}

bool CCSortDelegate::takeStage(int index, engine::Node* screen, int menuTag, int sortTag) {
    const std::string caption = stageCaption(index);
    // An empty caption doubles as the range check, so a bad index leaves both iSortIndex and the
    // button unchanged.
    if (caption.empty()) return false;
    iSortIndex = index;
    captionSortButton(screen, menuTag, sortTag, caption);
    return true;
}

bool CCSortDelegate::takeFilter(engine::Node* screen, int menuTag, int sortTag) {
    const bool filtering = anyFlag();
    captionSortButton(screen, menuTag, sortTag, filterCaption(filtering));
    return filtering;
}

// Both callbacks are empty by default, so a screen overrides just the one its chooser mode calls.
void CCSortDelegate::doChoseSort(int) {}

void CCSortDelegate::doChoseSortArr() {}

bool CCSortDelegate::getIsSortPlayer(int kind, int quality, int colour, int model) {
    // Quality q reads flag q - 1, so quality 3 reads index 2; colour c reads flag c + 2, so colour
    // 2 reads index 4 and colour 7 index 9. The sum is done in long long so that an extreme int
    // cannot overflow before flagAt checks its range.
    const bool qualityPasses =
        !bQualityOn || flagAt(arrFlag, static_cast<long long>(quality) - 1, kFirstQualityFlag, kFirstColorFlag - 1) == 1;
    // Grey (colour 1) has no toggle, so it never passes an active colour filter.
    const bool colourPasses = !bColorOn || flagAt(arrFlag, static_cast<long long>(colour) + 2, kFirstColorFlag, kLimitFlag - 1) == 1;
    if (!qualityPasses || !colourPasses) return false;
    // Reached once quality and colour have passed, so the limited filter narrows them further:
    // model 2001 passes and 2000 does not.
    if (bLimitOn && kind == 0) return model >= kLimitedModelFirst && model <= kLimitedModelLast;
    return true;
}

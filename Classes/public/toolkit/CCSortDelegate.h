#pragma once

#include <array>
#include <string>

namespace engine {
class Node;
}

// What a list screen keeps of the sort and filter chooser (CCSortLayer): the
// chosen stage or filter, and the callbacks the chooser makes on confirm.
// Each list screen derives from it and so keeps its own filter.
class CCSortDelegate {
public:
    static constexpr const char* kSortModelKey = "KEY_SORTMODEL";
    static constexpr int kFlagCount = 11;
    // Flag indices: qualities 1-4, colours 2-7, limited cards.
    static constexpr int kFirstQualityFlag = 0;
    static constexpr int kFirstColorFlag = 4;
    static constexpr int kLimitFlag = 10;
    // The open chooser on a list screen: the screen's touches wait while it shows.
    static constexpr int kTagSortChooser = 1013;
    static constexpr int kZSortChooser = 10;

    // Starts iSortIndex from the remembered sort mode.
    CCSortDelegate();
    virtual ~CCSortDelegate() = default;

    virtual void doChoseSort(int index);
    virtual void doChoseSortArr();
    // Whether a card passes the filter. kind 0 is a player card, others are
    // trainers (the limited-card filter is for players only). A quality or
    // colour outside the toggles does not pass an active filter.
    virtual bool getIsSortPlayer(int kind, int quality, int colour, int model);
    // A list screen's sort button after a choice: "排序:" with the grade or
    // colour name of a stage (empty for an index outside the names), and
    // "排序" while a filter is on, "排序:默认" when none is.
    static std::string stageCaption(int index);
    static const char* filterCaption(bool filtering);
    // Whether any of the flags is on.
    bool anyFlag() const;

    // Opens the chooser on the screen (kZSortChooser, kTagSortChooser) with
    // `selected` lit, reporting to this delegate.
    void openSortChooser(engine::Node* screen, int selected, int mode);
    // The screen's sort button (the item `sortTag` of its menu `menuTag`)
    // takes the caption; nothing when either is missing.
    static void captionSortButton(engine::Node* screen, int menuTag, int sortTag, const std::string& caption);
    // A stage chosen: false for an index outside the names; otherwise it is
    // iSortIndex and the button says so.
    bool takeStage(int index, engine::Node* screen, int menuTag, int sortTag);
    // A filter confirmed: the button's caption; whether any flag is on.
    bool takeFilter(engine::Node* screen, int menuTag, int sortTag);

    // Difficulty chooser: the chosen stage (0-9). Filters: non-zero while a
    // filter is active (the screen's doChoseSortArr sets it).
    int iSortIndex = 0;
    // How many flags the screen uses (the chooser walks at most this many).
    int iFlagNum = 0;
    std::array<int, kFlagCount> arrFlag{};
    bool bColorOn = false;
    bool bQualityOn = false;
    bool bLimitOn = false;
};

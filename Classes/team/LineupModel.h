#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class CCMutableData;
struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;

// The line-up editor's data: both line-ups as edited and as last confirmed
// by the server, the placing rules, the figures of the top bar and every
// check made before a save or on leaving. It edits the cards' positions
// (bUsed) in GameApp's cached card list directly and draws nothing: the
// screen hears what to redraw through SlotViews.
//
// Positions: 1-5 starters, 6-10 bench (filled from 6), 11-13 camp starters,
// 14 camp substitute. Render thread only.
class LineupModel {
public:
    static constexpr int kStarters = 5;
    static constexpr int kBenchFirst = 6;
    static constexpr int kBenchLast = 10;
    static constexpr int kCampFirst = 11;
    static constexpr int kCampLast = 13;
    static constexpr int kCampSubstitute = 14;
    static constexpr int kSlots = 14;
    static constexpr int kMaxCards = 1000;
    // The picker modes the bench and camp slots open.
    static constexpr int kModeBench = 0;
    static constexpr int kModeCamp = 1;
    static constexpr int kModeCampSubstitute = 2;
    // The two pages: the five-a-side line-up and the camp.
    static constexpr int kMainPage = 0;
    static constexpr int kCampPage = 1;
    // The save request; the lesson's save goes as 12003 while the guide is at step 3.
    static constexpr int kRequestSave = 42000;
    static constexpr int kRequestGuideSave = 12003;
    static constexpr int kLessonStep = 3;

    // The dialog tags of leaving (tag 0: none).
    static constexpr int kTagSalaryLeave = 1001;
    static constexpr int kTagGapLeave = 1002;
    static constexpr int kTagSaveMain = 2000;
    static constexpr int kTagSaveCamp = 2001;

    // What the screen redraws while cards move.
    class SlotViews {
    public:
        virtual ~SlotViews() = default;
        virtual void removeSlot(int /*position*/) {}
        virtual void showSlot(int /*position*/, int /*cardIndex*/) {}
    };

    // position -> index of the card in the cached list.
    using Slots = std::map<int, int>;

    // What leaving asks for: nothing, a toast (the user stays), or a dialog
    // with OK and Cancel whose tag tells who answers it.
    struct Leave {
        enum Kind { kNone, kToast, kDialog } kind = kNone;
        std::string text;
        int tag = 0;
        bool frameAnswers = false;  // the save confirmations go to the tab frame
    };

    // What the save button does.
    struct Save {
        enum Kind { kNothing, kToast, kSend, kUpload } kind = kNothing;
        std::string text;
    };

    SlotViews* views = nullptr;  // not owned

    // The cached card list (GameApp's), or none.
    static MSG_CARDINFO_LIST* cardList();

    // Takes the cached list's positions as the saved state and rebuilds the
    // four dictionaries from them.
    void updateListToTemp();
    // Puts the saved positions back into the cards and rebuilds the dictionaries.
    void updateTempTolist();
    void releaseDictionaries();
    bool hasDictionaries() const { return m_dictionaries; }

    bool checkChanged() const;
    bool checkStreetChanged() const;

    // Places card `index` at `position` with the swaps of a starter slot and
    // the bench fill from 6.
    void resetLineup(int position, int index);
    // The multi-card picker's choice for its mode.
    void doChoseCard(int mode, const std::vector<int>& chosen);
    bool isBenchChanged(int mode, const std::vector<int>& chosen) const;

    // The top bar's figures of that page.
    void calcSalary(int page);

    // The first failing check of a save of both line-ups, or empty.
    std::string saveMainLine() const;
    // The salary cap (from the five-a-side figures whichever page shows),
    // then saveMainLine: the first failing check, or empty.
    std::string saveRefusal() const;
    // The whole save decision of the save button.
    Save saveLineup(bool scriptMode) const;
    // The leave decision of the close button.
    Leave close() const;

    // The save frame: id by guide step, session key, 14 card ids.
    std::unique_ptr<CCMutableData> saveFrame(int guideStep) const;
    // The card id at a position, 0 when empty.
    uint32_t cardIdAt(int position) const;

    // The text a refused save (result above 0) shows.
    static std::string resultText(int result);

    Slots mainSaved, mainTemp, streetSaved, streetTemp;
    std::vector<int> savedPositions = std::vector<int>(kMaxCards, 0);
    int power = 0;
    int salary = 0;
    int salaryCap = 0;
    int benchPlaced = 0;

private:
    MSG_CARDINFO_RESPONSE* cardAt(int index) const;
    void rebuildDictionaries();
    void place(int position, int index, bool keepSlot);
    void takeOut(int position);
    // The five-a-side salary and cap, whichever page shows.
    std::pair<int, int> mainSalary() const;
    // A gap among keys first..first + count - 1 of the dictionary.
    static bool hasGap(const Slots& slots, int first);
    bool hasSamePlayer(const Slots& slots, int first) const;
    int powerOf(const MSG_CARDINFO_RESPONSE& card, int position) const;

    bool m_dictionaries = false;
};

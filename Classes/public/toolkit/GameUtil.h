#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "menu/MenuItem.h"
#include "public/tables/PlayerAttribute.h"
#include "public/tables/TitleInfo.h"

namespace engine {
class Menu;
class Node;
class Sprite;
class TextLabel;
class Value;
}

// Static services every screen calls: the clock, text and design-table
// services, and the view services that give every screen the same look.
class GameUtil {
public:
    GameUtil() = delete;

    // ---- Clock (the platform's injectable wall clock) ----
    // Local time of day in whole seconds.
    static int getTimes();
    // A millisecond counter for measuring intervals, not a date: seconds x 1000
    // + milliseconds, wrapped to 32 bits and returned as its magnitude.
    static int currentTimeInMS();
    // The server's time now: its value at the last synchronisation plus the
    // local seconds passed since.
    static int getNowServerTime();
    // The largest whole unit only: "%d天", "%d小时", "%d分" or "%d秒".
    static std::string getTimeBySec(int seconds);
    // "hh:mm:ss", hours not wrapped at 24; "00:00:00" for 0 or less.
    static std::string getTimeStrBySec(int seconds);

    // ---- Text ----
    // Splits at the separator. Splitting stops where the rest begins with the
    // separator, and all that is left becomes the last piece: "a||b" gives
    // "a" and "|b". An empty text gives no pieces.
    static std::vector<std::string> splitString(const std::string& text, const std::string& separator);
    // Occurrences of the separator (the search goes on one character after each hit).
    static int getCharCountByString(const std::string& text, const std::string& separator);
    // Converts the text in place from one character set to another (the name
    // checks pass "utf-8" to "gb2312"). Returns 0 on success; -1 when the
    // conversion cannot be opened or the text holds a character the target set
    // lacks, and the text is then left as it was.
    static int GBKToUTF8(std::string& text, const char* fromCharset, const char* toCharset);

    // ---- Views: layout, outlined labels, the game font, effects ----
    // A point of the 960 x 640 layout on this window: it keeps its offset
    // from the layout's centre, so wider or taller windows grow at the edges.
    static engine::Vec2 getPointByMid(const engine::Vec2& designPoint);
    static engine::Vec2 getPointByMid(float x, float y) { return getPointByMid(engine::Vec2(x, y)); }
    // Outlines a label: its glyphs drawn twelve times around a circle of the
    // width's radius in the colour, into a picture put behind the label
    // (child tag kTagStroke, z -1). A second call replaces the first outline.
    // Half-transparent outlines show at opacity 122.
    static void createStroke(engine::TextLabel* label, const engine::Rgb& color, bool halfTransparent,
                             float width);
    // A drop shadow: a copy of the label's text behind it (child tag
    // kTagFontShade, z -2), `offset` right and down, at opacity 180. With
    // keepBox the copy also takes the label's box.
    static void createFontShade(engine::TextLabel* label, const engine::Rgb& color, float offset,
                                bool keepBox = false);
    // A black copy of the sprite's picture at opacity 180 on it; the sprite
    // moves to (width / 2, height / 2) of its parent.
    static void createShade(engine::Sprite* sprite);
    // The font every caption uses: a file on Android, an installed face elsewhere.
    static const char* getTTF();
    // Fades the node and all it holds (children first) to the opacity.
    static void fadeAnim(engine::Node* node, uint8_t opacity, float duration);
    // The card-obtained sparkle at the node's centre for 2 s, when the user
    // keeps effects on ("bEffShow").
    static void showGetCardEff(engine::Node* node);
    // Card blinking was dropped; callers still call it.
    static void createShowCardBlink(engine::Node* node, int kind);
    // A rotating light of the colour on the node, fading in over its life.
    static void showRotateLightEff(engine::Node* node, const engine::Vec2& point, float scale,
                                   const engine::Rgb& color, int zOrder);
    // Screens keep a branch for the store's review build behind this; this
    // build is never one.
    static bool isReviewed() { return false; }

    static constexpr int kTagStroke = 123;
    static constexpr int kTagFontShade = 999;

    // ---- Energy ----
    // 120 + 5 per VIP level + the equipped title's energy reward.
    static int getMaxEnergy();
    // Credits the energy regenerated since the last update (one point per 300 s)
    // to the role record, up to the maximum, and returns the energy. Energy
    // already above the maximum is kept. Without a role record only the time
    // stamp and remainder move. The energy bar refresh builds on this.
    static int updateEnergy();

    // ---- Energy bar, top bar, session end, host calls ----
    // The energy bar's children and the top bar's, found again by these tags.
    static constexpr int kTagEnergyProgress = 99999991;
    static constexpr int kTagEnergyText = 99999992;
    static constexpr int kTagEnergyDrink = 99999993;
    static constexpr int kTagEnergyTouch = 99999994;
    static constexpr int kTagTopBar = 89999991;
    static constexpr int kTagTopCoins = 89999992;
    static constexpr int kTagTopCoinIcon = 89999993;
    static constexpr int kTagTopDiamonds = 89999994;
    static constexpr int kTagTopDiamondIcon = 89999995;
    static constexpr int kTagTopPower = 89999996;
    static constexpr int kTagTopPowerCaption = 89999997;
    static constexpr int kTagTopSalary = 89999998;
    static constexpr int kTagTopSalaryCaption = 89999999;

    // The energy bar at the position (its left end): the progress, the text
    // "energy/maximum" and, with the button, the drink button and a touch
    // area over the whole bar, both in the menu and calling the selector on
    // the node.
    static void createEnergyBar(engine::Node* node, engine::Menu* menu, engine::MenuHandler selector,
                                const engine::Vec2& position, bool withButton);
    // Credits the regenerated energy, then shows it on the node's energy bar
    // (its text and progress children, where present). Returns the energy.
    static int updateEnergy(engine::Node* node);
    // The black bar along the top of the node with the chosen groups, right
    // to left: coins, diamonds, salary "%d/%d" of the line-up's salary and the
    // club level's cap, team power. A second call rebuilds the same bar.
    static void createTopInfo(engine::Node* node, bool coins, bool diamonds, bool salary, bool power);
    // Refreshes the values of the node's top bar and lays it out again; a
    // node without one is left alone.
    static void changeTopInfo(engine::Node* node);
    // The session is over (reply 10100): the session-over dialog on the node
    // at z 99, saying the account is banned for code 2 and the login has
    // expired for any other.
    static void showTokenWrong(engine::Node* node, int code);
    static const char* tokenWrongText(int code);
    // Asks the host to open the address (scripts call it).
    static void openAddress(const std::string& url);
    // The device address the host holds, asked for until a non-empty one is cached.
    static std::string getAddress();

    // ---- Titles ----
    // The title of that id from the given entry, or from the title table when
    // none is given; ID -1 and empty texts when it has none.
    static TitleInfo getTitleInfoByID(int titleId, const engine::Value* entry = nullptr);
    // Sum of the equipped title's rewards of that type (type 2, the attribute
    // bonus, never counts here).
    static int getTitleAddByType(int type);
    // Attack, defence and assist percentages a title gives a lineup position;
    // a negative id means the club's equipped title, which serves positions 1-5 only.
    static PlayerAttribute getPlayerTitleAddByPos(int position, int titleId);
    // Percentages a trainer's strengthen steps give a lineup position; a
    // negative model means the club's coaching trainer.
    static PlayerAttribute getPlayerTrainerAddByPos(int position, int trainerModelId, int strengthenCount);

    // ---- Other design lookups ----
    static std::string getTaskDesByID(int taskId);
    struct BuffTeamInfo {
        int id = 0;
        int logo = 0;
        std::string name;
    };
    static BuffTeamInfo getBuffTeamInfoByID(int teamId);
    // Card storage size by VIP level.
    static int getCardMaxNumByVip(int vip);
};

/*
 * Builds one club's card for a strip of cards and folds its details panel in and out. Creation
 * picks the pictures and colours from the club number, reads the club's table entry and lays out
 * the resting card; scrollEnd then switches that layout between resting and centred. beShow opens
 * or closes the panel and slides the card and its neighbours in step, with bAnim refusing a new
 * toggle until the panel's animation ends. Opening rebuilds the panel from the stored entry and
 * fills the previews array, which the card buttons later index by tag.
 */
#include "modes/TeamSprite.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/CCTeamSpriteDelegate.h"
#include "public/cards/ModelCard.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyScrollTool.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Texture.h"

namespace {

// Club numbers start at 1 and run in blocks of this size, so tier, logo and place in the strip are
// all derived from the number.
constexpr int kClubsPerTier = 30;
constexpr int kClubTable = 5;
// 204 of 255 is 80 percent opacity, used while the card is not centred.
constexpr uint8_t kDimmed = 204;
constexpr const char* kLabelFont = "Arial-BoldMT";
const engine::Rgb kCaptionColour(204, 238, 251);
const engine::Rgb kValueColour(255, 255, 0);
const engine::Rgb kRaisedColour(0, 255, 0);

using textformat::formatted;

// Returns null when the label can't be made, so callers that go on to use the result must check
// it. The anchor is centred vertically; anchorX 0 makes the text grow rightwards from the given
// point.
engine::TextLabel* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                            const engine::Rgb& colour = engine::Rgb::WHITE, float anchorX = 0.5f, int tag = engine::kInvalidTag) {
    engine::TextLabel* label = engine::TextLabel::create(text, kLabelFont, size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// A 16-bit picture; the default format comes back right after.
engine::Sprite* sprite4444(const std::string& file) {
    // The default format is shared by every later texture load, so the value in force is saved and
    // put back rather than assumed. The restore also runs when the sprite could not be created.
    const engine::Texture::PixelFormat before = engine::Texture::defaultPixelFormat();
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* sprite = engine::Sprite::create(file);
    engine::Texture::setDefaultPixelFormat(before);
    return sprite;
}

}  // namespace

// Rounds up so that the last club of a block stays in its tier: 30 gives 59 / 30 = 1, while 31
// gives 60 / 30 = 2.
int TeamSprite::tierOf(int teamNumber) {
    return (teamNumber + kClubsPerTier - 1) / kClubsPerTier;
}

// Tiers above 6 reuse earlier backgrounds: tier 7 takes picture 3 and tier 8 takes picture 4. The
// separate top ornament added in initWithId sets them apart.
int TeamSprite::imageIndexOf(int teamNumber) {
    const int tier = tierOf(teamNumber);
    return tier <= 6 ? tier : tier - 4;
}

// Capped at 7, so every tier from 7 up shares one star set and one outline colour.
int TeamSprite::colourIndexOf(int teamNumber) {
    const int tier = tierOf(teamNumber);
    return tier < 7 ? tier : 7;
}

engine::Rgb TeamSprite::outlineOf(int teamNumber) {
    static const engine::Rgb outlines[7] = {
        engine::Rgb(29, 94, 0),  engine::Rgb(0, 38, 81),  engine::Rgb(85, 0, 155), engine::Rgb(131, 40, 0),
        engine::Rgb(107, 55, 0), engine::Rgb(97, 0, 1),   engine::Rgb(0, 31, 75),
    };
    // The index counts from 1 and the array from 0. A club number of 0 or below gives an index
    // under 1 and falls back to the first colour instead of reading outside the array.
    const int index = colourIndexOf(teamNumber);
    return outlines[(index >= 1 && index <= 7 ? index : 1) - 1];
}

// Picks one model from a comma-ended list, moving on one entry per day and wrapping around. With
// "101,102,103," day 4 gives 4 % 3 = 1, so 102. A return of 0 means nothing is featured, and
// callers test for it.
int TeamSprite::featuredModel(const std::string& cardList, int day) {
    // Only pieces a comma ends count: text after the last comma is no entry,
    // and a text without any comma features nothing.
    std::vector<int> entries;
    size_t start = 0;
    for (size_t comma = cardList.find(','); comma != std::string::npos; comma = cardList.find(',', start)) {
        entries.push_back(engine::Value(cardList.substr(start, comma - start)).intValue());
        start = comma + 1;
    }
    if (entries.empty()) return 0;
    // A negative day counts as 0 before the cast, as a negative value turned into size_t would
    // become a huge index.
    return entries[static_cast<size_t>(day < 0 ? 0 : day) % entries.size()];
}

MSG_CARDINFO_RESPONSE TeamSprite::previewCard(int modelId) {
    return ModelCard::preview(modelId);
}

TeamSprite* TeamSprite::createWithId(int teamNumber, int starByte) {
    return engine::createInitialised<TeamSprite>(
        [&](TeamSprite* card) { return card->initWithId(teamNumber, starByte); });
}

// Fails only when the background, the menu or the content node can't be made; any other missing
// picture is just left out. That is why later code looks children up by tag and checks each for
// null.
bool TeamSprite::initWithId(int teamNumber, int starByte) {
    if (!initWithFile(formatted("team_bg_%d.png", imageIndexOf(teamNumber)))) return false;
    iTeamId = teamNumber;
    // 255 marks a locked club and becomes -1, which shows the lock on the logo and lights no
    // stars. 0 is an open club without stars.
    iStar = starByte == 255 ? -1 : starByte;
    // Without the table, entry keeps its initial value. buildPanel reads the same member later, so
    // it has to be set here.
    if (const engine::Value* table = PlayerAttributeUtils::sharePlist(kClubTable)) {
        entry = table->objectForKey(std::to_string(teamNumber));
    }
    // The card starts in the resting state. The opacity, visibility and positions set from here on
    // repeat what scrollEnd(0) sets, so a change to one needs the same change in the other.
    setOpacity(kDimmed);
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    const bool topTier = tierOf(teamNumber) >= 7;

    if (engine::Sprite* select = engine::Sprite::create("teamselect.png")) {
        select->setPosition(w / 2, h / 2);
        select->setVisible(false);
        addChild(select, 0, kTagSelect);
    }
    if (engine::Sprite* big = engine::Sprite::create(formatted("teambig_bg_%d.png", imageIndexOf(teamNumber)))) {
        big->setPosition(w / 2, h / 2);
        big->setVisible(false);
        addChild(big, 0, kTagBigBackground);
        // This ornament is a child of the big background and so appears and disappears with it.
        // The one for the resting card below has its own tag, because scrollEnd must hide it when
        // the big background shows.
        if (topTier) {
            if (engine::Sprite* top = engine::Sprite::create("teambig_bg_top.png")) {
                top->setAnchorPoint(engine::Vec2(0.5f, 1));
                top->setPosition(big->getContentSize().width / 2, big->getContentSize().height - 7);
                big->addChild(top);
            }
        }
    }
    if (topTier) {
        if (engine::Sprite* top = engine::Sprite::create("team_bg_top.png")) {
            top->setAnchorPoint(engine::Vec2(0.5f, 1));
            top->setPosition(w / 2, h + 5);
            addChild(top, 0, kTagTierTop);
        }
    }

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* automatic = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(TeamSprite::doMenu))) {
        automatic->addString("自动比赛", 30);
        automatic->setPosition(w / 2, 28);
        automatic->setVisible(false);
        menu->addChild(automatic, 0, kTagAutoMatch);
    }

    // Logo, stars, name and badge hang on one node of the card's size, so scrollEnd can lift them
    // together.
    engine::Node* content = engine::Node::create();
    if (!content) return false;
    content->setContentSize(size);
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setPosition(w / 2, h / 2);
    addChild(content, 1, kTagContent);
    // Logos repeat in each tier: clubs 1 and 31 both use number 1, clubs 30 and 60 both use number
    // 30.
    if (engine::Sprite* logo = sprite4444(formatted("team_%d_icon.pvr.ccz", (teamNumber - 1) % kClubsPerTier + 1))) {
        logo->setPosition(w / 2, h / 2 + 25);
        content->addChild(logo, 0, kTagLogo);
        const engine::Size ls = logo->getContentSize();
        if (engine::Sprite* ring = engine::Sprite::create("team_icon_bg.png")) {
            ring->setPosition(ls.width / 2, ls.height / 2);
            logo->addChild(ring);
        }
        if (iStar < 0) {
            if (engine::Sprite* lock = engine::Sprite::create("team_lock.png")) {
                lock->setPosition(ls.width / 2, ls.height / 2);
                logo->addChild(lock, 1);
            }
        }
    }
    const int colour = colourIndexOf(teamNumber);
    // Three slots, 50 apart around the middle, are drawn whatever the rating; the first iStar of
    // them get a star. With -1 none do, and a value above 3 simply fills all three.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* slot = engine::Sprite::create(formatted("team_star_bg_%d.png", colour));
        if (!slot) continue;
        slot->setPosition(w / 2 - 50 + 50 * i, 63);
        content->addChild(slot, 1, kTagFirstStar + i);
        if (i < iStar) {
            if (engine::Sprite* star = engine::Sprite::create(formatted("team_star_%d.png", colour))) {
                star->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
                slot->addChild(star);
            }
        }
    }
    if (engine::TextLabel* name = addLabel(content, entry.valueForKey("team"), 34, engine::Vec2(w / 2, 297))) {
        GameUtil::createStroke(name, outlineOf(teamNumber), false, 1);
    }
    const GameApp* app = GameApp::getInstance();
    // Before the role data exists the day counts as 0, which features the first entry.
    const int day = app->roleInfo ? app->roleInfo->iDungeonDay : 0;
    const int featured = featuredModel(entry.valueForKey("card2"), day);
    if (featured != 0) {
        const int quality = PlayerAttributeUtils::getQualityByModleId(featured);
        // Only qualities 3 and 4 earn a badge, with pictures 1 and 2; any other quality leaves the
        // corner empty.
        const int mark = quality == 4 ? 2 : (quality == 3 ? 1 : 0);
        if (mark != 0) {
            if (engine::Sprite* remind = engine::Sprite::create(formatted("remind_%d.png", mark))) {
                remind->setPosition(w / 2 + 80, 295);
                content->addChild(remind, 2, kTagFeatured);
            }
        }
    }
    return true;
}

// Sets absolute positions and visibility instead of moving by an offset, so repeated calls with
// the same value do not add up. The details panel is not touched here.
void TeamSprite::scrollEnd(int centred) {
    const bool on = centred != 0;
    const engine::Size size = getContentSize();
    if (engine::Node* big = getChildByTag(kTagBigBackground)) big->setVisible(on);
    if (engine::Node* select = getChildByTag(kTagSelect)) select->setVisible(on);
    if (engine::Node* top = getChildByTag(kTagTierTop)) top->setVisible(!on);
    if (engine::Node* menu = getChildByTag(kTagMenu)) {
        if (engine::Node* automatic = menu->getChildByTag(kTagAutoMatch)) automatic->setVisible(on);
    }
    setOpacity(on ? 255 : kDimmed);
    engine::Node* content = getChildByTag(kTagContent);
    if (!content) return;
    content->setPosition(size.width / 2, size.height / 2 + (on ? 28 : 0));
    for (int i = 0; i < 3; ++i) {
        if (engine::Node* slot = content->getChildByTag(kTagFirstStar + i)) slot->setPositionY(on ? 70 : 63);
    }
    if (engine::Node* logo = content->getChildByTag(kTagLogo)) logo->setPositionY(size.height / 2 + (on ? 30 : 25));
}

// Runs at the end of the panel's opening or closing sequence; until then beShow turns every
// request down.
void TeamSprite::chgbAnim() {
    bAnim = false;
}

// Toggles the panel and returns false if an animation is still running. The moves are relative, so
// a toggle begun halfway would leave the card and its neighbours displaced.
bool TeamSprite::beShow() {
    if (bAnim) return false;
    bAnim = true;
    const engine::Size size = getContentSize();
    if (!bShow) {
        bShow = true;
        engine::Sprite* panel = engine::Sprite::create("team_info.png");
        // An empty sprite takes over when the picture is missing, since the sequence that clears
        // bAnim has to run on some node.
        if (!panel) panel = engine::Sprite::create();
        panel->setPosition(size.width / 2 + 2, size.height / 2 + 8);
        panel->setScaleX(0.3f);
        addChild(panel, -1, kTagPanel);
        buildPanel(panel);
        // The panel is a child of the card, so its shift to the right offsets the card's equal
        // shift to the left: it widens from 0.3 to full width while the card slides aside.
        panel->runAction(engine::Sequence::create(
            engine::Parallel::create(engine::MoveBy::create(kPanelSeconds, engine::Vec2(kPanelShift, 0)),
                                     engine::ScaleTo::create(kPanelSeconds, 1.0f)),
            engine::Call::create(this, &TeamSprite::chgbAnim)));
        runAction(engine::MoveBy::create(kPanelSeconds, engine::Vec2(-kPanelShift, 0)));
        moveNeighbours(kPanelShift);
    } else {
        bShow = false;
        if (engine::Node* panel = getChildByTag(kTagPanel)) {
            // The flag is cleared before the panel removes itself, as the removal ends the
            // sequence's node. The next opening builds a new panel.
            panel->runAction(engine::Sequence::create(
                engine::Parallel::create(engine::MoveBy::create(kPanelSeconds, engine::Vec2(-kPanelShift, 0)),
                                         engine::ScaleTo::create(kPanelSeconds, 0.3f, 1.0f)),
                engine::Call::create(this, &TeamSprite::chgbAnim), engine::RemoveFromParent::create()));
        } else {
            // With no panel there is no sequence to clear the flag, and the card would refuse
            // every later toggle.
            bAnim = false;
        }
        runAction(engine::MoveBy::create(kPanelSeconds, engine::Vec2(kPanelShift, 0)));
        moveNeighbours(-kPanelShift);
    }
    return true;
}

engine::Node* TeamSprite::neighbour(int side) const {
    engine::Node* strip = getParent();
    if (!strip) return nullptr;
    // Place within the tier, 0 to 29. The strip has an extra node after each ten places, tagged
    // from 15000, and the card beside it must move that node instead of the next card. Club 10 (t
    // = 9) finds 15000 on its right, and club 11 (t = 10) finds 14999 + 1 = 15000 on its left.
    // Elsewhere the neighbours are the adjacent tags.
    const int t = (iTeamId - 1) % kClubsPerTier;
    if (side > 0) {
        const int tag = t % 10 == 9 ? 15000 + t / 10 : getTag() + 1;
        return strip->getChildByTag(tag);
    }
    const int tag = (t == 10 || t == 20) ? 14999 + t / 10 : getTag() - 1;
    return strip->getChildByTag(tag);
}

// The right neighbour moves by dx, the left one by -dx.
void TeamSprite::moveNeighbours(float dx) {
    // Opening passes a positive dx, which spreads the two neighbours apart; closing passes the
    // negative and brings them back. They take the same time as the card's own move, and a missing
    // neighbour is skipped.
    if (engine::Node* right = neighbour(+1)) right->runAction(engine::MoveBy::create(kPanelSeconds, engine::Vec2(dx, 0)));
    if (engine::Node* left = neighbour(-1)) left->runAction(engine::MoveBy::create(kPanelSeconds, engine::Vec2(-dx, 0)));
}

void TeamSprite::buildPanel(engine::Node* panel) {
    const engine::Size ps = panel->getContentSize();
    addLabel(panel, "消耗:", 30, engine::Vec2(370, 275));
    addLabel(panel, "获得:", 30, engine::Vec2(370, 220));
    addLabel(panel, "掉落:", 30, engine::Vec2(370, 165));

    const int expBonus = GameUtil::getTitleAddByType(8);
    const int coinBonus = GameUtil::getTitleAddByType(1);
    struct Line {
        const char* caption;
        float x, y;
        long long value;
        bool raised;
    };
    // Held as long long so that multiplying by the percentage has room. The product is formed
    // before the division, which drops the fraction: 155 with a bonus of 10 gives 17050 / 100 =
    // 170.
    const long long exp = entry.objectForKey("exp").intValue();
    const long long silver = entry.objectForKey("silver").intValue();
    const Line lines[] = {
        {"行动力:", 470, 275, entry.objectForKey("cost").intValue(), false},
        {"实    力:", 650, 275, entry.objectForKey("strength").intValue(), false},
        {"经    验:", 470, 220, exp * (100 + expBonus) / 100, expBonus > 0},
        {"金    币:", 650, 220, silver * (100 + coinBonus) / 100, coinBonus > 0},
    };
    int labelTag = 1200;
    for (const Line& line : lines) {
        engine::TextLabel* caption = addLabel(panel, line.caption, 25, engine::Vec2(line.x, line.y), kCaptionColour);
        if (!caption) continue;
        // The value is anchored at its left edge, so the arrow's x below is simply position plus
        // width, whatever the number of digits. Value labels take tags upwards from 1200.
        engine::TextLabel* value = addLabel(panel, std::to_string(line.value), 25, engine::Vec2(line.x + 50, line.y),
                                            line.raised ? kRaisedColour : kValueColour, 0, labelTag++);
        if (value && line.raised) {
            if (engine::Sprite* arrow = engine::Sprite::create("hc_jiantou1.png")) {
                arrow->setAnchorPoint(engine::Vec2(0, 0.5f));
                arrow->setPosition(value->getPositionX() + value->getContentSize().width, line.y);
                panel->addChild(arrow, 1);
            }
        }
    }
    addLabel(panel, "有一定几率获得:", 25, engine::Vec2(425, 165), kCaptionColour);

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    panel->addChild(menu, 2, kTagPanelMenu);

    // The boxes fill in order from the sources present; the skill icon is
    // always there and ends the filling.
    struct Source {
        int kind;  // 0 item, 1 card, 2 skill
        int id;
    };
    // At most two materials, one fixed card, one featured card and the skill make five sources,
    // which matches the five boxes. A missing source leaves no gap: the later ones move up and the
    // empty boxes come last.
    std::vector<Source> sources;
    for (const char* key : {"material1", "material2"}) {
        if (entry.hasKey(key)) sources.push_back({0, entry.objectForKey(key).intValue()});
    }
    if (entry.hasKey("card1")) sources.push_back({1, entry.objectForKey("card1").intValue()});
    const GameApp* app = GameApp::getInstance();
    // The same list and day as for the badge in initWithId, so as long as the day is unchanged the
    // panel shows the card the badge announced.
    const int featured = featuredModel(entry.valueForKey("card2"), app->roleInfo ? app->roleInfo->iDungeonDay : 0);
    if (featured != 0) sources.push_back({1, featured});
    sources.push_back({2, 0});

    int previewsUsed = 0;
    for (int k = 0; k < 5; ++k) {
        engine::Sprite* box = engine::Sprite::create("toolkuang.png");
        if (!box) continue;
        box->setPosition(380 + 103 * k, 85);
        panel->addChild(box, 1, kTagFirstDrop + k);
        if (k >= static_cast<int>(sources.size())) continue;
        const Source& source = sources[static_cast<size_t>(k)];
        const engine::Size bs = box->getContentSize();
        if (source.kind == 0) {
            // The picture number is the item id less 10000: id 10023 loads ET23.png.
            if (engine::Sprite* icon = engine::Sprite::create(formatted("ET%d.png", source.id - 10000))) {
                icon->setPosition(bs.width / 2, bs.height / 2);
                box->addChild(icon);
            }
        } else if (source.kind == 2) {
            if (engine::Sprite* icon = engine::Sprite::create("image_skill.png")) {
                icon->setPosition(bs.width / 2, bs.height / 2);
                box->addChild(icon);
            }
        } else if (previewsUsed < 2) {
            // Kept in a member, not a local, because the item gets its address here and doMenu
            // passes the same slot on when the card is tapped.
            previews[previewsUsed] = previewCard(source.id);
            if (PlayerCardItem* card = PlayerCardItem::createWithInfo(&previews[previewsUsed], 3001)) {
                card->setPosition(bs.width / 2, bs.height / 2);
                box->addChild(card);
                if (engine::MenuItem* tap = engine::MenuItem::create(this, MENU_HANDLER(TeamSprite::doMenu))) {
                    tap->setContentSize(bs);
                    // The menu sits at the panel's origin, so the box's position in the panel
                    // serves for the button too. The tag carries the preview slot, which doMenu
                    // gets back by subtracting kTagCardButton.
                    tap->setPosition(box->getPosition());
                    menu->addChild(tap, 0, kTagCardButton + previewsUsed);
                }
            }
            ++previewsUsed;
        }
    }
    if (engine::MenuItem* close = engine::MenuItem::create(this, MENU_HANDLER(TeamSprite::doCloseSp))) {
        close->setContentSize(engine::Size(45, 165));
        // A strip 45 wide along the panel's right edge; the x is its centre, half its width in
        // from the edge.
        close->setPosition(ps.width - 45.0f / 2, ps.height / 2);
        menu->addChild(close, 0, kTagCloseArea);
    }
}

void TeamSprite::doCloseSp(engine::RefCounted*) {
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
    // The tap is passed to the scroll owner rather than calling beShow directly; without an owner
    // only the sound plays.
    if (pScrollOwner) pScrollOwner->doTouchSprite(this);
}

// Serves both the automatic match button and the card buttons in the panel, told apart by tag.
void TeamSprite::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kTagAutoMatch) {
        if (pDelegate) pDelegate->showAllPlayer();
        return;
    }
    const int index = item->getTag() - kTagCardButton;
    // Any other tag falls outside the two preview slots and is ignored.
    if (index < 0 || index > 1) return;
    // The detail opens over the whole map (the strip's owner).
    engine::Node* strip = getParent();
    engine::Node* view = strip ? strip->getParent() : nullptr;
    engine::Node* map = view ? view->getParent() : nullptr;
    // The map is three parents up: strip, view, map. If the card hangs anywhere shallower, the tap
    // does nothing.
    if (!map) return;
    if (auto* detail = PlayerCardDetailListLayerNew::createWithList(&previews[index], false, false)) map->addChild(detail, 5);
}

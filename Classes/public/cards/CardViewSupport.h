#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "app/GameConstants.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "platform/Value.h"
#include "public/tables/DesignTables.h"
#include "public/tables/TableAccess.h"
#include "sprite/Sprite.h"

// What the card views and the card pickers build their faces from: the
// checked lookups of the shared tables by a server's value, and the few
// ways they add a picture or a caption.
namespace cardview {

template <typename... Args>
std::string fmt(const char* format, Args... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

constexpr int kColourCount = 7;

// Colour tables are indexed by colour - 1; a colour from the server outside
// 1-7 takes the nearest entry rather than reading past the table.
inline int colourIndex(int colour) {
    return colour < 1 ? 0 : colour > kColourCount ? kColourCount - 1 : colour - 1;
}
inline engine::Rgb qualityColor(int colour) { return arrQualityRGB[colourIndex(colour)]; }
inline engine::Rgb qualityDark(int colour) { return arrQualityDarkRGB[colourIndex(colour)]; }

// "C", "B", "A", "S" for qualities 1-4; no letter for anything else.
inline std::string qualityLetter(int quality) {
    return quality >= 1 && quality <= 4 ? arrCardColorName[quality] : "";
}
// The name of position 1-5; empty for 0 or a value outside the table.
inline std::string positionName(int position) {
    return position >= 1 && position <= 5 ? arrPosName[position - 1] : "";
}

inline const engine::Value* modelEntry(int modelId) {
    return &tables::entryOf(PLIST_MODEL, modelId);
}

// A picture at a point of the parent; nothing when the file is missing.
inline engine::Sprite* addSprite(engine::Node* parent, const std::string& file, const engine::Vec2& at) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (s) {
        s->setPosition(at);
        parent->addChild(s);
    }
    return s;
}
// The picture, or the fallback when the picture is missing.
inline engine::Sprite* addSpriteOr(engine::Node* parent, const std::string& file, const std::string& fallback,
                                   const engine::Vec2& at) {
    engine::Sprite* s = addSprite(parent, file, at);
    return s ? s : addSprite(parent, fallback, at);
}

inline engine::TextLabel* addLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                                   const engine::Vec2& at, const engine::Rgb& colour = engine::Rgb::WHITE,
                                   int tag = engine::kInvalidTag) {
    engine::TextLabel* l = engine::TextLabel::create(text, font, size);
    if (l) {
        l->setPosition(at);
        l->setColor(colour);
        parent->addChild(l, 0, tag);
    }
    return l;
}

// The card lists' panel on a screen: the backdrop 60 below the window's
// middle (under backdropTag), the rule `ruleRise` above the middle, and the
// buttons' menu (z 2, under menuTag), which it returns.
inline engine::Menu* addListPanel(engine::Node* screen, int menuTag, float ruleRise = 103,
                                  int backdropTag = engine::kInvalidTag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* bg = addSprite(screen, "player_bg1.png", engine::Vec2(win.width / 2, win.height / 2 - 60)))
        bg->setTag(backdropTag);
    if (engine::Sprite* line = addSprite(screen, "line.png", engine::Vec2(win.width / 2, win.height / 2 + ruleRise)))
        line->setScaleX(770);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    screen->addChild(menu, 2, menuTag);
    return menu;
}

// The back a picker turns a face to: the container's child under backTag,
// made from the face (hidden, where the face stands, at `scale`) the first
// time. Null when the face has no back picture.
template <typename Face>
engine::Node* pickerBack(Face* face, engine::Node* content, int backTag, float scale = 1.0f) {
    if (engine::Node* back = content->getChildByTag(backTag)) return back;
    engine::Sprite* made = face->createBack();
    if (!made) return nullptr;
    made->setPosition(face->getPosition());
    made->setScale(scale);
    made->setVisible(false);
    content->addChild(made, 1, backTag);
    return made;
}

// The pickers' card flip: the face and the back turn about the vertical axis
// together, each the angle its place on screen gives (0.078 a point from the
// middle), and `swap(away, shown)` runs at the edge-on moment to hide one
// and show the other. The face's turn carries `faceTag`, so a picker can
// tell a flip is still running.
inline void flipCard(engine::Node* face, engine::Node* back, float seconds, bool toBack, float screenWidth,
                     int faceTag, const std::function<void(engine::Node*, engine::Node*)>& swap) {
    face->stopAllActions();
    back->stopAllActions();
    const float a = (face->convertToWorldSpaceAR(engine::Vec2()).x - screenWidth / 2) * 0.078f + 90;
    auto turn = [seconds](float z, float dz) { return engine::OrbitTurn::create(seconds, 1, 0, z, dz, 0, 0); };
    engine::Node* away = toBack ? face : back;
    engine::Node* shown = toBack ? back : face;
    engine::Action* hiding =
        engine::Sequence::create(turn(0, a), engine::Call::create([swap, away, shown] { swap(away, shown); }),
                                 turn(a, 180 - a));
    engine::Action* showing = engine::Sequence::create(turn(180, a), engine::Show::create(), turn(a + 180, 180 - a));
    engine::Action* faceSeq = toBack ? hiding : showing;
    faceSeq->setTag(faceTag);
    face->runAction(faceSeq);
    back->runAction(toBack ? showing : hiding);
}

}  // namespace cardview

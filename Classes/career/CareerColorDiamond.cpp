/*
 * Builds a badge as one sprite with its parts as direct children, and fades it as a whole. The
 * children are added back to front: glows, jewel, top picture, then the outlined power and grade
 * labels. No part is kept in a field, so a later opacity change walks the child list and tells
 * glows from the rest by type.
 */
#include "career/CareerColorDiamond.h"

#include <string>

#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "widgets/ParticleSystem.h"

namespace {

const engine::Rgb kOutline(72, 52, 25);

engine::Vec2 centreOf(const engine::Node* node) {
    return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

}  // namespace

CareerColorDiamond* CareerColorDiamond::createWithInfo(const MSG_CAREERPLAYER_INFO* record) {
    return engine::createInitialised<CareerColorDiamond>(
        [&](CareerColorDiamond* badge) { return badge->initWithInfo(record); });
}

bool CareerColorDiamond::initWithInfo(const MSG_CAREERPLAYER_INFO* record) {
    // The null test comes first because the record is read below without another check. The
    // background has to load before the centre is taken, as the sprite's content size comes from
    // that picture.
    if (record == nullptr || !initWithFile("career_qdia_bg.png")) return false;
    const engine::Vec2 centre = centreOf(this);

    // The glows move with the badge; a glow whose file is missing is left out.
    const struct {
        const char* file;
        int tag;
    } glows[] = {{"ui_sy_guang_bg2.plist", kTagGlowBack}, {"ui_sy_guang_bg.plist", kTagGlowFront}};
    for (const auto& glow : glows) {
        if (engine::ParticleSystem* system = engine::ParticleSystem::create(glow.file)) {
            system->setPositionType(engine::ParticleSystem::PositionType::Grouped);
            system->setPosition(centre);
            addChild(system, 0, glow.tag);
        }
    }
    // The colour number picks the file: 3 gives career_qdia3.png. A picture that can't be created
    // is skipped, so a colour without a file leaves the badge without its jewel but still usable.
    const std::string jewel = "career_qdia" + std::to_string(int(record->color)) + ".png";
    for (const std::string& file : {jewel, std::string("career_qdia_top.png")}) {
        if (engine::Sprite* picture = engine::Sprite::create(file)) {
            picture->setPosition(centre);
            addChild(picture);
        }
    }

    const int power = PlayerAttributeUtils::getCareerPower(record, PlayerAttributeUtils::kModeAlone);
    engine::TextLabel* powerLabel = engine::TextLabel::create(std::to_string(power), GameUtil::getTTF(), 44);
    powerLabel->setPosition(centre);
    GameUtil::createStroke(powerLabel, kOutline, false, 2);
    addChild(powerLabel);

    engine::TextLabel* grade = engine::TextLabel::create("S", GameUtil::getTTF(), 62);
    grade->setPosition(171, 42);
    GameUtil::createStroke(grade, kOutline, false, 2);
    addChild(grade);
    return true;
}

// Glows are switched, not faded: setOpt(0, true) makes the pictures and labels fully transparent
// yet leaves the glows visible.
void CareerColorDiamond::setOpt(std::uint8_t opacity, bool showGlow) {
    setOpacity(opacity);
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
            child->setVisible(showGlow);
        } else {
            child->setOpacity(opacity);
        }
    }
}

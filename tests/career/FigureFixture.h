/*
 * Prepares a resource folder in which career figures can be built from tiny pictures and effects,
 * and turns the children of a built node into text lines that tests can compare. The setup runs
 * before each test and resets the effect setting, because that lives in a shared store. The text
 * helpers just read the node tree and can be used on any parent node.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "app/GameApp.h"
#include "career/CareerPlayerItem.h"
#include "career/ChangeColorSprite.h"
#include "label/TextLabel.h"
#include "platform/PlistReader.h"
#include "platform/SettingsStore.h"
#include "platform/Value.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ParticleSystem.h"

namespace careertest {

// The career player's part pictures (2 x 2, neutral grey skin parts so the
// skin tone shows in their bytes), the badge pictures and some of the grade
// effects, in a fresh resource folder; a fresh application object.
class FigureTest : public CareerTest {
protected:
    void SetUp() override {
        // The base setup has to come first, since the lines below already use its resource folder.
        CareerTest::SetUp();
        // Points the writable path into the test's own folder, so files written there stay apart
        // from other tests.
        engine::FileUtils::getInstance()->setWritablePath(res.path() + "writable/");
        setEffShow(false);
        for (const char* name : {"st1.png", "stw1.png", "lx1.png", "lx2.png", "lx3.png", "lxw1.png", "lxw2.png",
                                 "bz1.png", "bz2.png", "bz3.png"})
            flat(name, 2, 2, 128, 128, 128);
        std::vector<std::string> others = {"st2.png", "st3.png", "teamclothes_0.png", "teamclothes_7.png",
                                           "career_ball.png", "career_qdia_bg.png", "career_qdia3.png",
                                           "career_qdia7.png", "career_qdia_top.png"};
        // The loop variable called name above hides the helper of that name only inside its own
        // loop, so the helper can be called again here.
        for (const char* p : {"zb%d.png", "yj%d.png"})
            for (int i = 1; i <= 3; ++i) others.push_back(name(p, i));
        for (int i = 1; i <= 14; ++i) others.push_back(name("fx%d.png", i));
        for (int i = 1; i <= 8; ++i) others.push_back(name("hz%d.png", i));
        for (int i = 1; i <= 5; ++i) others.push_back(name("ws%d.png", i));
        for (const std::string& file : others) flat(file, 2, 2, 200, 100, 50);
        // ui_zi_dian.plist is left out: a missing effect is skipped.
        for (const char* colour : {"zi", "cheng", "huang", "hong"})
            for (const char* kind : {"huo", "huo1", "dian"})
                if (std::string(colour) + kind != "zidian") particles(std::string("ui_") + colour + "_" + kind + ".plist");
        particles("ui_sy_guang_bg.plist");
        particles("ui_sy_guang_bg2.plist");
    }

    // The pattern must hold exactly one %d, as n is the only argument: "fx%d.png" with 14 gives
    // "fx14.png". Results over 63 characters are cut.
    static std::string name(const char* pattern, int n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, pattern, n);
        return buf;
    }
    void particles(const std::string& file) {
        engine::Value::Dictionary d;
        d["maxParticles"] = 10;
        d["duration"] = -1.0;
        d["particleLifespan"] = 1.0;
        res.write(file, engine::PlistReader::toXml(engine::Value(d)));
        // Purged after the write so that a file lookup remembered from before does not hide the
        // new file.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    void setEffShow(bool on) { engine::SettingsStore::getInstance()->setBoolForKey("bEffShow", on); }

    GameApp* app() { return GameApp::getInstance(); }
};

// One line per child: tag, z, kind and file, cut rectangle, tint, hidden
// flag; recoloured parts also give their first output byte.
inline std::string fileOf(const engine::Texture* t) {
    if (t == nullptr) return "-";
    const std::string& key = t->getKey();
    // "/tmp/x/st1.png" gives "st1.png", which keeps expected lines free of the folder that changes
    // per test.
    std::size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

inline std::string partLine(const engine::Node* n) {
    char buf[200];
    std::string what;
    // The first cast that succeeds decides the text, so a type derived from another one tested
    // here has to be tested before it.
    if (const auto* label = dynamic_cast<const engine::TextLabel*>(n)) {
        what = "label \"" + label->getString() + "\"";
    } else if (const auto* recolour = dynamic_cast<const ChangeColorSprite*>(n)) {
        const engine::Sprite* p = recolour->getPicture();
        // The byte tells which skin tone was applied: a grey 128 gives 98 with levels {0, 0.61,
        // 255, 25, 255} and 40 with {0, 0.53, 255, 0, 150}. It is -1 when there is no picture,
        // texture or pixel data.
        std::snprintf(buf, sizeof buf, "recoloured %s byte=%d", fileOf(p ? p->getTexture() : nullptr).c_str(),
                      p && p->getTexture() && p->getTexture()->hasPixels() ? p->getTexture()->getPixels()[0] : -1);
        // Copied out of buf, because buf is written again below with this text as an argument.
        what = buf;
    } else if (const auto* s = dynamic_cast<const engine::Sprite*>(n)) {
        what = fileOf(s->getTexture());
    } else {
        what = n->describe();
    }
    // A finished line can read "3 z1 recoloured st1.png byte=98". Text beyond the buffer is cut,
    // not overrun.
    std::snprintf(buf, sizeof buf, "%d z%d %s", n->getTag(), n->getZOrder(), what.c_str());
    std::string line = buf;
    const engine::Rgb c = n->getColor();
    if (c != engine::Rgb::WHITE) {
        std::snprintf(buf, sizeof buf, " tint=%d,%d,%d", c.r, c.g, c.b);
        line += buf;
    }
    if (!n->isVisible()) line += " hidden";
    return line;
}

inline std::vector<std::string> partsOf(const engine::Node* parent) {
    std::vector<std::string> out;
    // A null parent and a parent without children give the same empty result, so check the parent
    // first where the difference matters. Grandchildren are not listed.
    if (parent == nullptr) return out;
    for (const engine::Node* child : parent->getChildren()) out.push_back(partLine(child));
    return out;
}

}  // namespace careertest

#pragma once

struct MSG_CARDINFO_RESPONSE;
struct MSG_TOOLINFO_RESPONSE;
struct SkillDes;
class PlayerExpSelectDelegate;

// What the single-card picker asks of the development screen that opened
// it, so the picker needs nothing of those screens but this. Every answer
// has a neutral default: an owner implements the ones its modes use.
class PlayerSelectOwner {
public:
    virtual ~PlayerSelectOwner() = default;

    // The evolution screens count same-name materials for a target: the
    // picker sets each card in turn as the owner's target (the owner keeps
    // its own copy), asks, and finally passes nullptr, after which the owner
    // holds neither a target nor a material.
    virtual void setSameNameTarget(const MSG_CARDINFO_RESPONSE* /*card*/) {}
    virtual int getSameNameCard(bool /*pick*/) { return 0; }
    // The owner's item of that id, or none.
    virtual const MSG_TOOLINFO_RESPONSE* getToolById(int /*toolId*/) { return nullptr; }
    // 1 when the next raise of the skill at that level is an advance.
    virtual int getSkBtnShowType(const SkillDes& skill, int level);
    // The owner's material selection (modes 1000 and 6000), or none.
    virtual const PlayerExpSelectDelegate* getMaterialSelection() const { return nullptr; }
    // The owner's target card (mode 6002), or none.
    virtual const MSG_CARDINFO_RESPONSE* getTargetCard() const { return nullptr; }
};

#pragma once

// Told by the skill replacement screen once a replacement succeeded and the
// card record it was given carries the new skill.
class SkillChooseDelegate {
public:
    virtual ~SkillChooseDelegate() = default;
    virtual void doChooseSkill(int /*skillId*/) {}
};

#pragma once

#include "public/tables/TitleInfo.h"

// What a title card asks of the titles tab: equip (1) or take off (0) the
// title of the card tagged cardTag.
class CCTitleOneDelegate {
public:
    virtual ~CCTitleOneDelegate() = default;
    virtual void doEquipTitle(int /*cardTag*/, TitleInfo /*info*/, int /*equip*/) {}
};

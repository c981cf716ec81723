#pragma once

// What the career card library's content asks of the frame around it: the
// frame's top bar redrawn after a sale changed the club's gold.
class CareerCardBagOwner {
public:
    virtual ~CareerCardBagOwner() = default;
    virtual void chgTopInfo() = 0;
};

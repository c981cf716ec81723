#pragma once

// Who a return-to-team guide tells when it closes with "不再显示" ticked:
// the career hub, which then drops its guide button.
class CareerGuideOwner {
public:
    virtual ~CareerGuideOwner() = default;
    virtual void hidCareerGuide() = 0;
};

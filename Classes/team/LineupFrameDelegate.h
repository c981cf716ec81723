#pragma once

// What the line-up editor asks of the tab frame that holds it.
class LineupFrameDelegate {
public:
    virtual ~LineupFrameDelegate() = default;
    // Re-reads the line-up list (11001) after a save.
    virtual void getLineList() {}
    // The lesson is done: from now on only the frame's close button works.
    virtual void setGuideCloseOnly() {}
};

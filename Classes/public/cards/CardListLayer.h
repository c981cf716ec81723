#pragma once

#include "node/Layer.h"
#include "public/toolkit/CCSortDelegate.h"
#include "public/toolkit/MyScrollTool.h"

// What the paged card lists (the pickers and the warehouse walls) are made
// of: a layer with the sort and filter chooser's delegate and the paged
// scroll view. The list builds the page the view shows whenever it moves,
// redraws its "page/pages" caption when the page changes, and takes a drag
// or a tap on the list unless it is leaving or something lies over it.
class CardListLayer : public engine::Layer, public CCSortDelegate, public MyScrollTool {
public:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void chgScrollPoint() override;

protected:
    // Builds the cards around the page the view shows, once a page.
    virtual void buildPage() = 0;
    // A leaving list takes no more touches.
    virtual bool isLeaving() const { return false; }
    // Something over the list takes the touches: the open chooser, by
    // default, which registers later at the list's own priority.
    virtual bool isCovered() const;
};

#pragma once

#include "net/SocketDelegate.h"
#include "node/ColorLayer.h"
#include "public/toolkit/MyScrollTool.h"
#include "widgets/TextField.h"

class MyTextFiledTTF;

// An early all-in-one dialog, one page per code, on a black layer of alpha
// 204 with a close button. No screen opens it; MyTabView switches its pages.
// The feedback page (1) sends the typed text as message 30000 and closes on
// success; the settings page (2) switches sound effects and music. The other
// pages (3 information centre, 4 card information, 5 player cards, 6 bag,
// 7 and 101-103 rankings, 8 and 201-202 mail) show their frame only.
class DialogSprite : public engine::ColorLayer,
                     public engine::TextFieldListener,
                     public SocketDelegate,
                     public MyScrollTool {
public:
    static constexpr int kPageFeedback = 1;
    static constexpr int kPageSettings = 2;
    static constexpr int kFeedbackMessage = 30000;
    static constexpr int kFeedbackLimit = 140;  // characters
    static constexpr int kTagMenu = 100;
    static constexpr int kTagClose = 101;
    static constexpr int kTagSend = 102;
    static constexpr int kTagAudio = 103;
    static constexpr int kTagMusic = 104;
    static constexpr int kTagField = 105;

    static DialogSprite* createWithSort(int pageCode);
    bool initWithSort(int pageCode);
    const char* describe() const override { return "DialogSprite"; }

    void draw() override;
    bool onTextFieldInsert(engine::TextField* sender, const char* text, int length) override;

    void doClose(engine::RefCounted* sender);
    void doSend(engine::RefCounted* sender);
    void doAudio(engine::RefCounted* sender);
    void doMusic(engine::RefCounted* sender);

    int getPageCode() const { return pageCode_; }

private:
    void buildFeedback();
    void buildSettings();

    int pageCode_ = 0;
    MyTextFiledTTF* field_ = nullptr;  // a child: the node tree owns it
};

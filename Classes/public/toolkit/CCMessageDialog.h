#pragma once

#include <string>

#include "node/ColorLayer.h"

// The guide's speaking-character pop-up: a portrait slides in from the left
// and a speech bubble with the text grows beside it. Tutorials and mode
// introductions use it, and scripts. It swallows every touch, and a touch
// that ends once it has fully opened (0.9 s) closes it.
class CCMessageDialog : public engine::ColorLayer {
public:
    static constexpr int kFaceSecond = 1;  // "message_varnel.png"; any other model the default face
    static constexpr float kQuitDelay = 0.9f;

    // The caller adds it on top.
    static CCMessageDialog* creatWithModel(const std::string& text, int model);
    bool init(const std::string& text, int model);
    const char* describe() const override { return "CCMessageDialog"; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int iFaceModel = 0;
    bool bQuit = false;

private:
    void allowQuit();
};

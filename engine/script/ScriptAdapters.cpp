/*
 * Converts between the plain numbers scripts use and the engine's scoped enumerations. Getters
 * cast the stored constant to int; setters compare the number with 0 and the last constant before
 * casting back, and return without touching the object when it lies outside.
 */
#include "script/ScriptAdapters.h"

#include "label/TextLabel.h"
#include "node/Layer.h"
#include "widgets/ScrollView.h"

namespace engine {

int ScriptAdapters::getDirection(const ScrollView* self) { return static_cast<int>(self->getDirection()); }

void ScriptAdapters::setDirection(ScrollView* self, int direction) {
    // The upper bound names the last constant, so one added after Both needs this check changed
    // too. With Both at 3, a direction of 4 or -1 stops here.
    if (direction < 0 || direction > static_cast<int>(ScrollView::Direction::Both)) return;
    self->setDirection(static_cast<ScrollView::Direction>(direction));
}

int ScriptAdapters::getHorizontalAlignment(const TextLabel* self) {
    return static_cast<int>(self->getHorizontalAlignment());
}

void ScriptAdapters::setHorizontalAlignment(TextLabel* self, int alignment) {
    if (alignment < 0 || alignment > static_cast<int>(TextHAlignment::Right)) return;
    self->setHorizontalAlignment(static_cast<TextHAlignment>(alignment));
}

int ScriptAdapters::getVerticalAlignment(const TextLabel* self) {
    return static_cast<int>(self->getVerticalAlignment());
}

void ScriptAdapters::setVerticalAlignment(TextLabel* self, int alignment) {
    if (alignment < 0 || alignment > static_cast<int>(TextVAlignment::Bottom)) return;
    self->setVerticalAlignment(static_cast<TextVAlignment>(alignment));
}

int ScriptAdapters::getTouchMode(const Layer* self) { return static_cast<int>(self->getTouchMode()); }

void ScriptAdapters::setTouchMode(Layer* self, int mode) {
    if (mode < 0 || mode > static_cast<int>(Layer::TouchMode::OneByOne)) return;
    self->setTouchMode(static_cast<Layer::TouchMode>(mode));
}

}  // namespace engine

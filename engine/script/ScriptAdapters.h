#pragma once

namespace engine {

class ScrollView;
class TextLabel;
class Layer;

// Script-side forms of the few engine members whose types scripts cannot
// name (scoped enumerations): scripts pass and read the plain numbers of the
// constants the engine package defines. Out-of-range numbers are ignored.
class ScriptAdapters {
public:
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    static int getDirection(const ScrollView* self);
    static void setDirection(ScrollView* self, int direction);
    // 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom.
    static int getHorizontalAlignment(const TextLabel* self);
    static void setHorizontalAlignment(TextLabel* self, int alignment);
    static int getVerticalAlignment(const TextLabel* self);
    static void setVerticalAlignment(TextLabel* self, int alignment);
    // 0 all at once, 1 one by one.
    static int getTouchMode(const Layer* self);
    static void setTouchMode(Layer* self, int mode);
};

}  // namespace engine

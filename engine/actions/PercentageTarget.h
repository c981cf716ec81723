#pragma once

namespace engine {

// What the progress actions drive: anything that shows a percentage in
// [0, 100] (the progress bar widget implements it next to being a Node).
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine

#pragma once

#include <vector>

#include "base/Types.h"

namespace engine {

// One finger on the screen. Locations are in design coordinates: the host
// converts from the frame before it hands touches to the dispatcher.
class Touch {
public:
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return Vec2(location_.x - previous_.x, location_.y - previous_.y); }

    // The dispatcher moves the finger; handlers only read.
    void setLocation(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

// Touches handed to multi-touch handlers together, in the order the host gave them.
using TouchSet = std::vector<Touch*>;

// Carries nothing headless; handlers receive nullptr. It keeps handler
// signatures in the shape screen code is written in.
class Event {};

}  // namespace engine

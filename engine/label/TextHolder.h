#pragma once

#include <string>

namespace engine {

// What a text-showing node offers, so menu items can change any label's text.
class TextHolder {
public:
    virtual ~TextHolder() = default;
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

}  // namespace engine

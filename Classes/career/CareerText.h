#pragma once

#include "base/Types.h"
#include "label/TextLabel.h"

// TEMPORARY until the toolkit's text services land.
namespace careertext {
inline const char* gameFont() { return "FZCuYuan-M03S"; }
inline void outline(engine::TextLabel*, const engine::Rgb&) {}
}  // namespace careertext

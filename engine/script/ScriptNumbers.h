#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

extern "C" {
#include <lua.h>
}
#include <tolua++.h>

namespace engine {

// Script numbers are doubles, and a plain cast of a double that does not fit
// the target type is undefined. Every number the generated bindings take
// passes through here instead (LuaBindings.cmake rewrites their casts):
// integers are truncated toward zero; a signed target saturates at its
// limits, an unsigned one wraps like the two's-complement value (so -1 as a
// u32 is 0xFFFFFFFF, what a script writing -1 means); NaN reads as 0.
template <typename T>
T numberCast(double value) {
    static_assert(std::is_arithmetic<T>::value, "bindings convert numbers to arithmetic types");
    if (std::isnan(value)) return T(0);
    if constexpr (std::is_floating_point<T>::value) {
        const double top = static_cast<double>(std::numeric_limits<T>::max());
        if (value > top) return std::numeric_limits<T>::max();
        if (value < -top) return std::numeric_limits<T>::lowest();
        return static_cast<T>(value);
    } else if constexpr (std::is_same<T, bool>::value) {
        return value != 0;
    } else {
        double whole = std::trunc(value);
        if constexpr (std::is_signed<T>::value) {
            if (whole >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
            if (whole <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
            return static_cast<T>(whole);
        } else {
            // 2^63 bounds the int64 step; the unsigned cast then wraps, which
            // is defined.
            constexpr double kLimit = 9223372036854775807.0;
            int64_t wide = whole >= kLimit ? std::numeric_limits<int64_t>::max()
                           : whole <= -kLimit ? std::numeric_limits<int64_t>::min()
                                              : static_cast<int64_t>(whole);
            return static_cast<T>(static_cast<uint64_t>(wide));
        }
    }
}

template <typename T>
T scriptNumber(lua_State* L, int index, lua_Number defaultValue) {
    return numberCast<T>(static_cast<double>(tolua_tonumber(L, index, defaultValue)));
}

}  // namespace engine

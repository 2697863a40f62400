#pragma once

#include <cstdint>

// The speeds the Speed menu offers, in percent of normal; anything asked of
// the player from outside stays between the slowest and the fastest.
namespace speedpresets {

inline constexpr uint16_t Slowest = 25;
inline constexpr uint16_t Fastest = 400;

} // namespace speedpresets

#pragma once

#include <array>
#include <cstdint>

// The speeds the Speed menu offers, in percent of normal; anything asked of
// the player from outside stays between the slowest and the fastest.
namespace speedpresets {

// Slowest first.
inline constexpr std::array<uint16_t, 9> Presets = {25, 50, 75, 100, 125, 150, 200, 300, 400};
inline constexpr uint16_t Slowest = Presets.front();
inline constexpr uint16_t Fastest = Presets.back();

} // namespace speedpresets

#pragma once
#include <array>

#include "platform/core/Math.h"

namespace hm {

/// The colours of every blood effect (slices, decals, sprays, the pool's drops), by
/// Game::colorBlood: 0 is blue, 1 red, as the blood-colour panel offers them.
inline constexpr std::array<Color, 2> kBloodColours{Color{0.15f, 0.35f, 0.95f, 1.0f},
                                                    Color{0.75f, 0.03f, 0.03f, 1.0f}};

}  // namespace hm

#pragma once
#include <tuple>

#include "platform/core/World.h"

namespace hm {

/// Adds class-wide fields to World::ResetStatics: each one gets back the value it holds
/// when this runs. Called beside their definitions, before main, it leaves the definitions
/// as the one place the start values are written:
/// `const bool registered = ResetToStartValues(Game::exp, Game::lvl);`
template <class... T>
bool ResetToStartValues(T&... fields) {
  World::AddStaticReset([&fields..., start = std::tuple<T...>(fields...)] { std::tie(fields...) = start; });
  return true;
}

}  // namespace hm

#include "progression/Game.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hm {

int32_t Game::exp = 0;
int32_t Game::expLocal = 0;
int32_t Game::lvl = 1;
int32_t Game::coins = 0;
int32_t Game::leftExp = 0;
std::array<bool, 4> Game::blades{true, false, false, false};
std::array<int32_t, 4> Game::priceBlades{0, 380, 1888, 1999};
std::array<int32_t, 4> Game::levelBlades{1, 2, 4, 4};
std::array<bool, 3> Game::boards{true, false, false};
std::array<int32_t, 3> Game::priceBoards{0, 500, 1500};
std::array<int32_t, 3> Game::levelBoards{1, 2, 3};
int32_t Game::usedBlade = 0;
int32_t Game::usedBoard = 0;
int32_t Game::countCompleteMissions = 0;
bool Game::newLevel = false;
std::string Game::firstSaw = "1";
std::string Game::secondSaw = "0";
int32_t Game::colorBlood = 0;

namespace {

const bool registered = [] {
  World::AddStaticReset([] {
    Game::exp = 0;
    Game::expLocal = 0;
    Game::lvl = 1;
    Game::coins = 0;
    Game::leftExp = 0;
    Game::blades = {true, false, false, false};
    Game::priceBlades = {0, 380, 1888, 1999};
    Game::levelBlades = {1, 2, 4, 4};
    Game::boards = {true, false, false};
    Game::priceBoards = {0, 500, 1500};
    Game::levelBoards = {1, 2, 3};
    Game::usedBlade = 0;
    Game::usedBoard = 0;
    Game::countCompleteMissions = 0;
    Game::newLevel = false;
    Game::firstSaw = "1";
    Game::secondSaw = "0";
    Game::colorBlood = 0;
  });
  return true;
}();

}  // namespace

Vec2 Game::CalculateTargetPoint() {
  World& w = World::Current();
  float u = w.random.Range(kTargetMinX, kTargetMaxX);
  Camera* camera = Camera::Main(w);
  if (!camera) {
    // Without a camera, aim as the default full-screen view would.
    View view;
    return view.ScreenToWorld({u * static_cast<float>(view.width), kTargetY * static_cast<float>(view.height)});
  }
  Vec3 screen{u * static_cast<float>(camera->pixelWidth()), kTargetY * static_cast<float>(camera->pixelHeight()), 0};
  return camera->ScreenToWorldPoint(screen).xy();
}

}  // namespace hm

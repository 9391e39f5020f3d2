#pragma once
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hm {

class Object;
class PoolObjects;
class World;

/// What the round tells the screen it is played on. The play scene's HUD implements it; round
/// code finds the one live listener as it finds any component, by type, and calls it directly.
/// The round knows nothing of the screen beyond these calls.
class RoundListener {
 public:
  /// The one-line explanations a career sees once each, by Game::tipsShown index.
  enum class Tip { kBlue, kGhost, kSaw };

  /// The live listener of the world, or null (the menu's backdrop plays without one).
  static RoundListener* Find(World& world);
  /// The same, kept: it tests as none once the listener's component is gone.
  static Handle<RoundListener> Keep(World& world);

  virtual ~RoundListener() = default;

  /// A life is gone (HealthManager::health is already lowered); the stickman fell at `where`,
  /// a world point.
  virtual void LifeLost(Vec3 where) = 0;
  /// The lives are gone: the game-over sequence, which the lose zone runs as its own routine.
  virtual Routine GameOver() = 0;
  /// A tip is due; it shows unless this career has seen it.
  virtual void TipDue(Tip tip) = 0;
  /// A blue stickman's first cut called a wave: its warning shows.
  virtual void WaveCalled() = 0;
  /// The saw stock changed, or a message shown in its place is over: the stock shows again.
  virtual void SawStockChanged() = 0;
  /// Shows `text` where the saw stock is, until SawStockChanged.
  virtual void SawMessage(const std::string& text) = 0;
  /// The first wave of a career reveals the saw button: it shows, with its glow (child 1) on.
  /// Returns the button, which the round makes glow; none without one.
  virtual Handle<Object> SawRevealed() = 0;
  /// Where the round's own notices go (the coin board's bonus, the defilement blade's score
  /// texts): the canvas object they are put under.
  virtual Object* NoticeParent() = 0;
  /// The pool of the defilement blade's floating score texts, or null.
  virtual PoolObjects* ScoreTexts() = 0;

 protected:
  RoundListener() = default;
  RoundListener(const RoundListener&) = default;
  RoundListener& operator=(const RoundListener&) = default;
};

}  // namespace hm

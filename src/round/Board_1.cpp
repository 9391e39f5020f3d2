/*
 * Dresses the backdrop once, at start, in the simple draw mode.
 */
#include "round/Board_1.h"

namespace hm {

void Board_1::Start() { DressBackdrop(SpriteDrawMode::Simple); }

}  // namespace hm

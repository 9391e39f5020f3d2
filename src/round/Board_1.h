#pragma once
#include "round/CuttingBoard.h"

namespace hm {

/// The plain board: only its picture, drawn simple.
class Board_1 final : public ComponentOf<Board_1, CuttingBoard> {
 public:
  void Start() override;
};

}  // namespace hm

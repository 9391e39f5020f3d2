#pragma once
#include <cstdint>

namespace hm {

/// The kind of a stickman's body part. The values are stored on templates and
/// compared by the blades and missions, so they never change.
enum class Stick : int32_t {
  head = 0,    ///< circle collider; never turns into a falling trigger
  body_1 = 1,  ///< upper torso
  body_2 = 2,  ///< lower torso
  arm = 3,
  leg = 4,
};

}  // namespace hm

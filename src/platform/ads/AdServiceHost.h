#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace hm {

class BuiltInAdService;

/// Gives the built-in ad service its frame: sits on a root object that survives scene loads.
class AdServiceHost final : public ComponentOf<AdServiceHost> {
 public:
  std::weak_ptr<BuiltInAdService> service;

  void Update() override;
};

}  // namespace hm

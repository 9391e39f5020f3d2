#pragma once
#include <string>

namespace hm::test {

/// Names a parameterised case after its `name` field, so that test lists, filters and
/// failures read as the table does, the same in every build.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

}  // namespace hm::test

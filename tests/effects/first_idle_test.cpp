#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/FirstIdle.h"
#include "platform/core/World.h"

namespace hm::test {
namespace {

/// The shape of every pooled member: a component with a public busy flag.
class Member final : public ComponentOf<Member> {
 public:
  bool use = false;
};

enum class State { idle, busy, gone, doomed };

struct Case {
  const char* name;
  std::vector<State> members;
  int expected;  ///< index of the member lent, -1 for none
};

// One table for the rule the screams, slice sounds and sprays all lend by.
TEST(FirstIdleTest, LendsTheFirstMemberThatIsThereAndIdle) {
  const Case cases[] = {
      {"empty pool", {}, -1},
      {"first idle", {State::idle, State::idle}, 0},
      {"busy passed over", {State::busy, State::idle}, 1},
      {"all busy", {State::busy, State::busy}, -1},
      {"destroyed earlier passed over", {State::gone, State::idle}, 1},
      {"destroyed this frame passed over", {State::doomed, State::idle}, 1},
      {"only gone and busy", {State::gone, State::doomed, State::busy}, -1},
      {"later idle after a mix", {State::busy, State::gone, State::idle, State::idle}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    std::vector<Handle<Member>> pool;
    std::vector<Member*> members;
    for (State s : c.members) {
      Member* m = world.CreateObject("member")->AddComponent<Member>();
      m->use = s == State::busy;
      pool.push_back(m->HandleOf<Member>());
      members.push_back(m);
    }
    world.RunFrame(1.0f / 60);
    for (size_t i = 0; i < c.members.size(); ++i)
      if (c.members[i] == State::gone) world.Destroy(&members[i]->object());
    world.RunFrame(1.0f / 60);
    for (size_t i = 0; i < c.members.size(); ++i)
      if (c.members[i] == State::doomed) world.Destroy(&members[i]->object());

    Member* lent = FirstIdle(pool);
    Member* want = c.expected < 0 ? nullptr : members[static_cast<size_t>(c.expected)];
    EXPECT_EQ(lent, want) << "expected member " << c.expected;
  }
}

}  // namespace
}  // namespace hm::test

/*
 * Exercises the object world frame by frame: lifecycle hooks, destruction, handles, searches by
 * type, transforms, templates, coroutine routines, time stepping, static resets and the warm-up
 * queue. Most tests build objects in a fresh world, give them small components that log or count
 * what happens to them, run some frames and compare the record. Much of the world's work waits for
 * a frame: scene loads happen in the next one and destroyed objects go at its end, so the checks
 * before and after a frame differ on purpose. Components are owned by the world, so a raw pointer
 * must not be used once a frame has removed its object. The warm-up tests replace the clock with a
 * number moved by hand, which makes their slice counts exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/FramePool.h"
#include "platform/core/StartValues.h"
#include "platform/core/WarmUp.h"
#include "platform/core/World.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

// One list for all recorders, so that the order of hooks across different objects can be compared.
// It outlives a test, so the fixture empties it before the next.
std::vector<std::string> g_log;

/// Writes each hook it sees to the log, prefixed with its object's name.
class Recorder final : public ComponentOf<Recorder> {
 public:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  // Step hooks are logged on request, as they would otherwise flood the log in each frame.
  void FixedUpdate() override { if (logSteps) Log("FixedUpdate"); }
  void Update() override { if (logSteps) Log("Update"); }
  void OnSceneLoaded(int index) override { Log("OnSceneLoaded" + std::to_string(index)); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  bool logSteps = false;

 private:
  void Log(const std::string& what) { g_log.push_back(object().name + "." + what); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // The default frame of 1/60 second matters to tests that wait on time: 60 frames make one
  // second.
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  World world;
};

TEST_F(CoreTest, LifecycleOrderAcrossSceneLoadWithSurvivor) {
  // The callback isn't run here; it builds the scene's objects when the scene is loaded.
  world.RegisterScene(0, "A", [](World& w) {
    Object* keep = w.CreateObject("keep");
    keep->surviveLoads = true;
    keep->AddComponent<Recorder>();
    w.CreateObject("a")->AddComponent<Recorder>();
  });
  world.RegisterScene(1, "B", [](World& w) {
    w.CreateObject("b1")->AddComponent<Recorder>();
    w.CreateObject("b2")->AddComponent<Recorder>()->logSteps = true;
  });
  world.LoadScene(0);
  Frames(1);
  EXPECT_EQ(world.ActiveSceneName(), "A");
  // Drops the hooks of scene A, including the Start of "keep", so what follows is the second load
  // alone.
  g_log.clear();

  ASSERT_TRUE(world.LoadScene("B"));
  EXPECT_EQ(world.ActiveSceneName(), "A") << "a load waits for the next frame";
  Frames(1);
  // The old scene is taken down first; then each new object gets Awake and OnEnable together.
  // OnSceneLoaded follows once all of them exist, and the survivor hears it too. Start comes right
  // before the first steps, and "keep" has no second Start.
  std::vector<std::string> expected = {
      "a.OnDisable",  "a.OnDestroy",
      "b1.Awake",     "b1.OnEnable",     "b2.Awake",         "b2.OnEnable",
      "keep.OnSceneLoaded1", "b1.OnSceneLoaded1", "b2.OnSceneLoaded1",
      "b1.Start",     "b2.Start",        "b2.FixedUpdate",   "b2.Update",
  };
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(world.ActiveSceneName(), "B");
  EXPECT_EQ(world.ActiveSceneIndex(), 1);
  EXPECT_NE(world.FindObject("keep"), nullptr);
  EXPECT_EQ(world.FindObject("a"), nullptr);
}

TEST_F(CoreTest, ActivationAndDestroyHooks) {
  Object* parent = world.CreateObject("p");
  Object* child = world.CreateObject("c", parent);
  // Made inactive before the component is added, which holds back Awake until the object is first
  // active.
  child->SetActive(false);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(g_log.empty()) << "an inactive object is not awoken";
  child->SetActive(true);
  parent->SetActive(false);
  parent->SetActive(true);
  // Switching the parent off and on reaches the child as OnDisable and OnEnable, but Awake is not
  // repeated.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
  EXPECT_FALSE(child->ActiveInHierarchy() == false);
  g_log.clear();
  // Destroying a parent takes its child along: the hooks logged after the frame are the child's.
  world.Destroy(parent);
  EXPECT_TRUE(g_log.empty()) << "removal waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

TEST_F(CoreTest, HandlesTestAsNoneOnlyAfterRemoval) {
  Object* o = world.CreateObject("o");
  Recorder* r = o->AddComponent<Recorder>();
  Handle<Object> ho = o->GetHandle();
  Handle<Recorder> hr = r->HandleOf<Recorder>();
  world.Destroy(o);
  EXPECT_TRUE(ho) << "still there until the end of the frame";
  Frames(1);
  // From here on the raw pointers dangle, and the handles are the way left to ask whether the
  // object and its component still exist.
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(CoreTest, ComponentsAddedAndRemovedAtRunTime) {
  Object* o = world.CreateObject("o");
  Recorder* r = o->AddComponent<Recorder>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
  // Destroys the component and not its object, so afterwards the object is found without it.
  world.Destroy(r);
  Frames(1);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(world.FindObject("o"), nullptr);
}

/// Destroys another object when it is destroyed itself.
class Chain final : public ComponentOf<Chain> {
 public:
  // Runs while a removal is already going on, so it asks for a new one in the middle of the pass.
  void OnDestroy() override { world().Destroy(next); }
  Object* next = nullptr;
};

TEST_F(CoreTest, RemovalTakesEverythingDestroyedInCreationOrderOnce) {
  std::vector<Object*> made;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    made.push_back(world.CreateObject(name));
    made.back()->AddComponent<Recorder>();
  }
  // Made after "f" but as a child of "d", which tells creation order apart from the order of the
  // tree.
  Object* inner = world.CreateObject("inner", made[3]);
  inner->AddComponent<Recorder>();
  Object* out = world.CreateObject("out", made[5]);
  out->AddComponent<Recorder>();
  Object* chained = world.CreateObject("chained");
  chained->AddComponent<Recorder>();
  made[4]->AddComponent<Chain>()->next = chained;
  // Gets Start out of the way before the log is cleared, so it holds removal hooks alone.
  Frames(1);
  g_log.clear();
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"destroyed in the reverse order of making", [&] { world.Destroy(made[2]); world.Destroy(made[0]); }},
      {"twice, and a child before its parent", [&] { world.Destroy(inner); world.Destroy(made[3]); world.Destroy(made[3]); }},
      {"a component alone, then its object", [&] { world.Destroy(made[1]->GetComponent<Recorder>()); world.Destroy(made[1]); }},
      {"one that destroys another as it goes", [&] { world.Destroy(made[4]); }},
      {"a child taken out of its destroyed parent", [&] { world.Destroy(made[5]); out->SetParent(nullptr); }},
  };
  // All the steps are taken before a single frame runs, so one removal pass has to sort out
  // requests made out of order, twice over or for a child and its parent.
  for (const Step& step : steps) step.act();
  Frames(1);
  // The chained one last: destroyed by a removal, it is removed right after, in the same frame.
  const std::vector<std::string> once = {
      "a.OnDisable",       "a.OnDestroy",       "b.OnDisable",       "b.OnDestroy",      "c.OnDisable",
      "c.OnDestroy",       "d.OnDisable",       "d.OnDestroy",       "inner.OnDisable",  "inner.OnDestroy",
      "e.OnDisable",       "e.OnDestroy",       "f.OnDisable",       "f.OnDestroy",      "out.OnDisable",
      "out.OnDestroy",     "chained.OnDisable", "chained.OnDestroy"};
  // Requests for "c" before "a" still end as a, b, c. A child goes right after its parent: "inner"
  // was made after "f" but leaves with "d". "b" had its component destroyed first and then itself,
  // yet its hooks appear once.
  EXPECT_EQ(g_log, once);
  EXPECT_EQ(world.ObjectCount(), 0u) << "every one removed";
  EXPECT_TRUE(world.FindObjectsOfType<Recorder>().empty());
  EXPECT_TRUE(world.AllObjects().empty());
}

class Base : public ComponentOf<Base> {};
// The second argument names the parent class, which is what makes a search for Base find this one
// too.
class DerivedA final : public ComponentOf<DerivedA, Base> {};
class DerivedB final : public ComponentOf<DerivedB, Base> {};

TEST_F(CoreTest, FindByTypeFamilyAndTag) {
  world.CreateObject("a")->AddComponent<DerivedA>();
  Object* b = world.CreateObject("b");
  b->AddComponent<DerivedB>();
  b->tag = "MEAT";
  Object* hidden = world.CreateObject("hidden");
  hidden->AddComponent<DerivedA>();
  hidden->SetActive(false);
  // There are three components of the family, but the one on the inactive object is left out.
  EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 2u);
  // A search for a single component gives the first in creation order.
  EXPECT_EQ(&world.FindObjectOfType<Base>()->object(), world.FindObject("a"));
  EXPECT_NE(world.FindObjectOfType<DerivedB>(), nullptr);
  EXPECT_EQ(world.FindWithTag("MEAT"), b);
  b->SetActive(false);
  EXPECT_EQ(world.FindWithTag("MEAT"), nullptr);
}

/// Names of the objects FindObjectsOfType<T> returns, in its order.
template <class T>
std::string Found(const World& world) {
  std::string names;
  for (T* t : world.FindObjectsOfType<T>()) names += (names.empty() ? "" : " ") + t->object().name;
  return names;
}

TEST_F(CoreTest, FindByTypeKeepsCreationOrderThroughDisableEnableAndDestroy) {
  // Asked once before anything exists, so the list is kept up as objects come.
  EXPECT_EQ(Found<Base>(world), "");
  Object* a = world.CreateObject("a");
  a->AddComponent<DerivedA>();
  Object* b = world.CreateObject("b");
  b->AddComponent<DerivedB>();
  Object* c = world.CreateObject("c");
  c->AddComponent<Base>();
  Object* parent = world.CreateObject("parent");
  world.CreateObject("child", parent)->AddComponent<DerivedA>();
  Object* templ = world.CreateTemplate("t");
  templ->AddComponent<DerivedB>();
  // "child" is found although it sits under another object, and "parent" has no component of the
  // family to be found by.
  EXPECT_EQ(Found<Base>(world), "a b c child") << "the template is in no scene";
  EXPECT_EQ(Found<DerivedA>(world), "a child");
  // First asked now, with the objects already there.
  EXPECT_EQ(Found<DerivedB>(world), "b");

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* expected;
  };
  // The steps build on each other: each expected list starts from the state the step before left,
  // so they can't be reordered or run alone.
  const Step steps[] = {
      {"object made inactive", [&] { a->SetActive(false); }, "b c child"},
      {"active again: back in its place", [&] { a->SetActive(true); }, "a b c child"},
      {"parent made inactive", [&] { parent->SetActive(false); }, "a b c"},
      {"parent active again", [&] { parent->SetActive(true); }, "a b c child"},
      {"component disabled: its object is still active", [&] { b->GetComponent<DerivedB>()->SetEnabled(false); },
       "a b c child"},
      {"object destroyed: gone at once", [&] { world.Destroy(b); }, "a c child"},
      {"after the frame's removal", [&] { Frames(1); }, "a c child"},
      {"a copy comes last", [&] { world.Instantiate(*templ)->name = "copy"; }, "a c child copy"},
      {"component destroyed alone", [&] { world.Destroy(c->GetComponent<Base>()); }, "a child copy"},
      {"and removed", [&] { Frames(1); }, "a child copy"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Found<Base>(world), step.expected) << step.what;
  }
  // "b" was a DerivedB and is destroyed; the copy took its own from the template, which still
  // isn't listed.
  EXPECT_EQ(Found<DerivedB>(world), "copy");
  EXPECT_EQ(&world.FindObjectOfType<DerivedA>()->object(), a);
}

/// A second base with data of its own, so that it sits away from the component's start.
class Mark {
 public:
  virtual ~Mark() = default;
  int mark = 7;
};
// Mark comes second in the base list and so starts at another address than the component. Treating
// one pointer as the other without a cast would read the wrong memory.
class Marked final : public ComponentOf<Marked>, public Mark {};

TEST_F(CoreTest, FindByASecondBaseGivesThatBaseOfEachComponent) {
  Object* first = world.CreateObject("first");
  first->AddComponent<Marked>();
  // Marked isn't of the Base family, so a search by that class must stay empty.
  EXPECT_EQ(Found<Base>(world), "");
  // This first search sets up the list while one object exists; the ones made below have to join
  // it later, including the copy.
  ASSERT_EQ(world.FindObjectsOfType<Mark>().size(), 1u);
  // Made after the list: entered as it comes, by class, like every later one.
  for (const char* name : {"second", "third"}) world.CreateObject(name)->AddComponent<Marked>();
  world.Instantiate(*first)->name = "copy";
  std::vector<Mark*> found = world.FindObjectsOfType<Mark>();
  ASSERT_EQ(found.size(), 4u);
  // A pointer that hadn't been moved to the Mark part would most likely read something other than
  // 7.
  for (Mark* m : found) EXPECT_EQ(m->mark, 7);
  std::vector<Marked*> components = world.FindObjectsOfType<Marked>();
  ASSERT_EQ(components.size(), 4u);
  // static_cast shifts the address from the component to its Mark part, so equality proves that
  // both searches give the same objects in the same order.
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], static_cast<Mark*>(components[i]));
}

/// Counts its steps; the update-only kind inherits its hook from a base.
class Stepper : public ComponentOf<Stepper> {
 public:
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { ++updates; }
  int fixedSteps = 0, updates = 0;
};
// Overrides nothing itself, so its hooks are found only if overriding is judged on inherited
// functions as well.
class StepperChild final : public ComponentOf<StepperChild, Stepper> {};
class UpdateOnly final : public ComponentOf<UpdateOnly> {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST_F(CoreTest, EachStepHookReachesEveryComponentThatOverridesIt) {
  auto* plain = world.CreateObject("plain")->AddComponent<Stepper>();
  auto* child = world.CreateObject("child")->AddComponent<StepperChild>();
  auto* only = world.CreateObject("only")->AddComponent<UpdateOnly>();
  world.CreateObject("idle")->AddComponent<Base>();
  // The hooks are reported as a set of bits: none for a component without overrides, and the
  // update bit alone for UpdateOnly. These temporaries belong to no world.
  EXPECT_EQ(Base().OverriddenHooks(), 0u);
  EXPECT_EQ(UpdateOnly().OverriddenHooks(), Component::kUpdateHook);
  world.SetTimeSettings(1, 1.0f / 60);
  Frames(3);
  EXPECT_EQ(plain->updates, 3);
  // Frame and physics step are both 1/60 second, and rounding can leave a step just short of due,
  // so two steps in three frames are enough. Updates don't depend on that and are exact.
  EXPECT_GE(plain->fixedSteps, 2);
  EXPECT_EQ(child->updates, 3) << "a hook overridden in a base class";
  EXPECT_EQ(child->fixedSteps, plain->fixedSteps);
  EXPECT_EQ(only->updates, 3);
  only->SetEnabled(false);
  world.Destroy(&child->object());
  // "child" is removed at the end of the first of these frames and isn't read again; the surviving
  // component goes from 3 updates to 5.
  Frames(2);
  EXPECT_EQ(only->updates, 3) << "disabled";
  EXPECT_EQ(plain->updates, 5);
}

TEST_F(CoreTest, TransformsAndReparenting) {
  Object* parent = world.CreateObject("p");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 2});
  Object* child = world.CreateObject("c", parent);
  child->SetLocalPosition({1, 0, 0});
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
  // parent's 10, which gives (10, 2).
  Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(child->Rotation(), 90, 1e-4);
  EXPECT_EQ(parent->GetChild(0), child);
  EXPECT_EQ(parent->Find("c"), child);
  // An index past the last child gives null.
  EXPECT_EQ(parent->GetChild(5), nullptr);

  // Passing true keeps the object where it is in the world, so its former world position and scale
  // become its local values.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->LocalPosition().x, 10, 1e-4);
  EXPECT_NEAR(child->LocalPosition().y, 2, 1e-4);
  EXPECT_NEAR(child->LocalScale().x, 2, 1e-4);
  // Passing false keeps the local numbers instead, so the object moves in the world: local (10, 2)
  // under this parent lands at (6, 20).
  child->SetParent(parent, false);
  EXPECT_NEAR(child->LocalPosition().y, 2, 1e-4) << "local placement kept";
  EXPECT_EQ(parent->ChildCount(), 1);
}

/// A component whose fields include handles, to check instancing re-points them.
class Linker final : public ComponentOf<Linker> {
 public:
  Handle<Object> sibling;
  Handle<Object> outside;
  Handle<Linker> otherLinker;
  int value = 0;
};

TEST_F(CoreTest, InstancingCopiesFieldsAndRepointsInnerReferences) {
  Object* outside = world.CreateObject("outside");
  Object* templ = world.CreateTemplate("Stickman");
  Object* a = world.CreateTemplate("a", templ);
  Object* b = world.CreateTemplate("b", templ);
  Linker* la = a->AddComponent<Linker>();
  Linker* lb = b->AddComponent<Linker>();
  // Two of the three handles point inside the template and one outside it. The copy must treat the
  // two kinds differently.
  la->sibling = b->GetHandle();
  la->outside = outside->GetHandle();
  la->otherLinker = lb->HandleOf<Linker>();
  la->value = 7;
  EXPECT_EQ(world.FindTemplate("Stickman"), templ);
  // A template counts as inactive although nothing switched it off.
  EXPECT_FALSE(templ->ActiveInHierarchy());

  Object* copy = world.Instantiate(*templ, Vec3{3, 4, 0}, 30);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ChildCount(), 2);
  Linker* ca = copy->GetChild(0)->GetComponent<Linker>();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(ca->value, 7);
  // The copy's first child must link to the copy's own second child; left alone, the handle would
  // lead back into the template. The outside handle has no counterpart in the copy and keeps its
  // target.
  EXPECT_EQ(ca->sibling.Get(), copy->GetChild(1));
  EXPECT_EQ(ca->outside.Get(), outside);
  EXPECT_EQ(ca->otherLinker.Get(), copy->GetChild(1)->GetComponent<Linker>());
  EXPECT_EQ(la->sibling.Get(), b) << "the template itself is untouched";

  la->value = 9;  // a template change reaches later copies only
  // This overload takes a parent for the copy instead of a position and an angle.
  Object* later = world.Instantiate(*templ, copy);
  EXPECT_EQ(later->GetChild(0)->GetComponent<Linker>()->value, 9);
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(later->Parent(), copy);
}

// ---------------------------------------------------------------- routines

class Waiter final : public ComponentOf<Waiter> {
 public:
  Routine WaitThenMark(float seconds) {
    // Raised before the wait, so it tells whether the body ran at all, while `finished` tells
    // whether the wait ended.
    ++started;
    co_await WaitSeconds(seconds);
    ++finished;
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The tick comes before the wait, so starting the routine already gives one.
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine PhysicsAndEnd() {
    co_await NextPhysicsStep();
    // Notes how many physics steps had run when the routine woke, to show it was within the
    // frame's physics.
    sawStep = world().time.physicsStepCount;
    co_await EndOfFrame();
    ++finished;
  }
  Routine Nested() {
    // The inner routine raises `finished` as well, so a full run adds two.
    co_await WaitThenMark(0.1f);
    ++finished;
  }
  /// Holds `released` up until its frame goes, as a wave holds its count of waves running.
  Routine Holding() {
    struct Hold {
      int& count;
      // Runs when the coroutine's frame is destroyed, finished or not. It writes through a
      // reference into the component, so the frame must go before the component does.
      ~Hold() { ++count; }
    } hold{released};
    co_await WaitSeconds(100);
  }
  int started = 0, finished = 0, ticks = 0, released = 0;
  int64_t sawStep = -1;
};

/// Code of one component run by a routine owned by another (as a blade runs a part's routine).
class Part final : public ComponentOf<Part> {
 public:
  Routine Darken() {
    co_await WaitSeconds(0.5f);
    // Writes to the part itself, so waking up after the part is gone would write to freed memory.
    // That is why the routine must end with the part and not just with its owner.
    ++touched;
  }
  int touched = 0;
};

/// Starts a fresh routine at the end of each, every frame, as repeating behaviours do.
class Repeater final : public ComponentOf<Repeater> {
 public:
  void Start() override { StartRoutine(Again()); }
  int rounds = 0;

 private:
  Routine Again() {
    co_await NextFrame();
    ++rounds;
    // Starts the next round while this one is still running, so for a moment two coroutine frames
    // are alive.
    StartRoutine(Again());
  }
};

TEST_F(CoreTest, RepeatingRoutinesReuseTheirFrames) {
  void* first = FramePool::Allocate(100);
  FramePool::Release(first, 100);
  // Counted after the release, so the frame just given back is part of the number that the later
  // checks compare with.
  const size_t kept = FramePool::KeptCount();
  // The pool hands out by size class and not by exact size, so 90 bytes can get the block released
  // as 100. The release below names 90, which must lead back to the same class.
  EXPECT_EQ(FramePool::Allocate(90), first) << "a frame of the same size class comes back";
  EXPECT_EQ(FramePool::KeptCount(), kept - 1);
  FramePool::Release(first, 90);
  // One byte over the limit is enough to bypass the pool in both directions.
  void* large = FramePool::Allocate(FramePool::kLargestKept + 1);
  FramePool::Release(large, FramePool::kLargestKept + 1);
  EXPECT_EQ(FramePool::KeptCount(), kept) << "frames beyond the largest class go back to the heap";

  auto* repeater = world.CreateObject("r")->AddComponent<Repeater>();
  Frames(5);
  const size_t warm = FramePool::KeptCount();
  Frames(50);
  // Start runs in the first frame and the routine then waits for the following one, so the 55
  // frames give 54 rounds.
  EXPECT_EQ(repeater->rounds, 54);
  EXPECT_EQ(world.LiveRoutineCount(), 1u);
  EXPECT_EQ(FramePool::KeptCount(), warm) << "each round takes the frame the last one gave back";
  world.Destroy(&repeater->object());
  Frames(1);
  EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(CoreTest, RoutineRunsAtOnceUntilItsFirstWait) {
  Waiter* w = world.CreateObject("w")->AddComponent<Waiter>();
  // StartRoutine runs the body up to its first co_await before it returns, so `started` is set
  // without any frame.
  w->StartRoutine(w->WaitThenMark(1.0f));
  EXPECT_EQ(w->started, 1);
  EXPECT_EQ(w->finished, 0);
  EXPECT_EQ(world.LiveRoutineCount(), 1u);
}

struct ScaledWaitCase {
  const char* name;
  float timeScale;
  int framesUntilDone;  // -1: never
};

class ScaledWaitTest : public CoreTest, public ::testing::WithParamInterface<ScaledWaitCase> {};

TEST_P(ScaledWaitTest, WaitFollowsTheTimeScale) {
  const auto& param = GetParam();
  world.SetTimeSettings(param.timeScale, 0.02f);
  Waiter* w = world.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitThenMark(0.5f));
  int frame = 0;
  // The counter goes up after each frame and before the next check, so it ends as the number of
  // frames run. At scale 1, 0.5 / 0.05 = 10 frames; at 0.3 a frame is worth 0.015 seconds, and 0.5
  // / 0.015 = 33.3 rounds up to 34. The limit of 400 ends the case where time stands still.
  for (; frame < 400 && w->finished == 0; ++frame) world.RunFrame(0.05f);
  if (param.framesUntilDone < 0) {
    EXPECT_EQ(w->finished, 0);
  } else {
    EXPECT_EQ(frame, param.framesUntilDone);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWaitTest,
                         ::testing::Values(ScaledWaitCase{"normal", 1.0f, 10}, ScaledWaitCase{"slowed", 0.3f, 34},
                                           ScaledWaitCase{"stopped", 0.0f, -1}),
                         CaseName());

/// Starts a frame-counting routine from its own Update, once.
class StartsInUpdate final : public ComponentOf<StartsInUpdate> {
 public:
  Handle<Waiter> waiter;
  void Update() override {
    // The call comes from inside a frame, which is what makes NextFrame mean the following frame
    // here. The flag keeps later updates from starting more.
    if (!done) waiter->StartRoutine(waiter->Frames(100));
    done = true;
  }
  bool done = false;
};

TEST_F(CoreTest, NextFrameMeansTheComingFrameBetweenFramesAndTheFollowingOneInside) {
  Waiter* between = world.CreateObject("between")->AddComponent<Waiter>();
  between->StartRoutine(between->Frames(100));  // between frames: the coming frame is the next one
  world.RunFrame(1.0f / 60);
  // One tick when the routine was started and one in the frame just run.
  EXPECT_EQ(between->ticks, 2);

  Waiter* inside = world.CreateObject("inside")->AddComponent<Waiter>();
  world.CreateObject("starter")->AddComponent<StartsInUpdate>()->waiter = inside->HandleOf<Waiter>();
  world.RunFrame(1.0f / 60);  // Start, then Update starts the routine: one tick
  EXPECT_EQ(inside->ticks, 1);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(inside->ticks, 2);
}

TEST_F(CoreTest, RoutineEndsWhenOwnerIsDeactivatedAndDoesNotComeBack) {
  Object* o = world.CreateObject("w");
  Waiter* w = o->AddComponent<Waiter>();
  w->StartRoutine(w->Frames(100));
  Frames(3);
  int ticks = w->ticks;
  o->SetActive(false);
  // Making the owner active again doesn't bring the routine back: it was ended and not paused, so
  // the tick count stays.
  o->SetActive(true);
  Frames(5);
  EXPECT_EQ(w->ticks, ticks);
  EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(CoreTest, DisablingOrDestroyingEndsTheOwnersRoutinesAtOnceAndNoOneElses) {
  // Ended at once: what a routine holds is let go before any further frame.
  Object* o = world.CreateObject("w");
  Waiter* quiet = o->AddComponent<Waiter>();  // never starts a routine of its own
  // Shares its object with `quiet`, so routines have to be tied to the component that started them
  // and not to the object.
  Waiter* disabled = o->AddComponent<Waiter>();
  Waiter* destroyed = world.CreateObject("d")->AddComponent<Waiter>();
  Waiter* kept = world.CreateObject("k")->AddComponent<Waiter>();
  Frames(1);
  disabled->StartRoutine(disabled->Holding());
  destroyed->StartRoutine(destroyed->Holding());
  kept->StartRoutine(kept->Holding());
  quiet->SetEnabled(false);
  world.Destroy(&destroyed->object());
  // Still allowed to be read: the component stays in memory until the end of a frame, though its
  // routine is gone already.
  EXPECT_EQ(destroyed->released, 1) << "destroyed";
  disabled->SetEnabled(false);
  EXPECT_EQ(disabled->released, 1) << "disabled";
  EXPECT_EQ(kept->released, 0);
  Frames(2);
  EXPECT_EQ(kept->released, 0);
  EXPECT_EQ(world.LiveRoutineCount(), 1u);
}

TEST_F(CoreTest, RoutineEndsWhenTheObjectWhoseCodeRunsIsDestroyed) {
  Waiter* blade = world.CreateObject("blade")->AddComponent<Waiter>();
  Object* partObject = world.CreateObject("part");
  Part* part = partObject->AddComponent<Part>();
  Handle<Part> handle = part->HandleOf<Part>();
  // "blade" owns the routine, but the code that runs belongs to the part, so destroying either one
  // has to end it.
  blade->StartRoutine(part->Darken());
  world.Destroy(partObject);
  // A full second, well past the half-second wait, so a routine left over would have woken by now.
  Frames(60);
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(CoreTest, StartingOnAnInactiveComponentIsRefused) {
  Object* o = world.CreateObject("w");
  Waiter* w = o->AddComponent<Waiter>();
  o->SetActive(false);
  // Calling WaitThenMark only makes the coroutine, suspended before its first line; running it is
  // up to StartRoutine, which returns 0 on refusal.
  EXPECT_EQ(w->StartRoutine(w->WaitThenMark(1)), 0u);
  EXPECT_EQ(w->started, 0) << "a refused routine never runs";
}

TEST_F(CoreTest, PhysicsStepEndOfFrameAndNestedRoutines) {
  Waiter* w = world.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->PhysicsAndEnd());
  w->StartRoutine(w->Nested());
  world.RunFrame(0.02f);
  EXPECT_EQ(w->sawStep, 1);
  // The first routine has passed its physics step and the end of the frame; the nested one still
  // has most of its 0.1 seconds to wait.
  EXPECT_EQ(w->finished, 1);
  Frames(10);
  // Ten more frames add about 0.17 seconds, enough for the nested wait. It adds two, one for the
  // inner routine and one for the outer.
  EXPECT_EQ(w->finished, 3) << "the inner wait ends, then the outer routine";
}

/// An operation that cannot tell whether it is done: it throws, as one out of memory would.
class ThrowingOperation final : public AsyncOperation {
 public:
  bool IsDone() const override { throw std::bad_alloc(); }
};

/// Meets an exception in each place a routine can: in its own code, in a routine it awaits,
/// and in an operation it awaits.
class Thrower final : public ComponentOf<Thrower> {
 public:
  Routine ThrowAfter(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::bad_alloc();
  }
  Routine AwaitsAThrower() {
    co_await ThrowAfter(2);
    // Reached only if an exception in an awaited routine were swallowed, so it must stay at zero.
    ++wentOn;
  }
  Routine AwaitsAThrowingOperation() {
    co_await Await(std::make_shared<ThrowingOperation>());
    ++wentOn;
  }
  int wentOn = 0;
};

TEST_F(CoreTest, AnExceptionEndsItsRoutineWithOneLineAndTheFrameGoesOn) {
  Thrower* t = world.CreateObject("thrower")->AddComponent<Thrower>();
  Waiter* w = world.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Frames(100));
  testing::internal::CaptureStderr();
  // Throws before any wait, which means inside StartRoutine itself; the exception must not come
  // out to the caller.
  t->StartRoutine(t->ThrowAfter(0));
  t->StartRoutine(t->ThrowAfter(3));
  t->StartRoutine(t->AwaitsAThrower());
  t->StartRoutine(t->AwaitsAThrowingOperation());
  Frames(10);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(t->wentOn, 0) << "a routine awaiting one that threw ends with it";
  // One tick at the start and one for each of the ten frames, so no frame was cut short by the
  // throwing routines.
  EXPECT_EQ(w->ticks, 11) << "the other routines go on";
  EXPECT_EQ(world.LiveRoutineCount(), 1u);
  size_t lines = 0;
  for (size_t at = log.find("routine on \"thrower\": ended by an exception: std::bad_alloc\n"); at != std::string::npos;
       at = log.find("routine on", at + 1))
    ++lines;
  // Four routines were started that end by an exception. The nested one is reported once, not for
  // the inner and the outer routine both.
  EXPECT_EQ(lines, 4u) << log;
  // Counting line ends as well shows that nothing else was written.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
}

TEST_F(CoreTest, NoPhysicsAtTimeScaleZeroAndNoHangAtFixedStepZero) {
  world.SetTimeSettings(0, 0.05f);
  Frames(10);
  EXPECT_EQ(world.time.physicsStepCount, 0);
  // A step of zero would never use up the time waiting, so it has to mean no physics and not a
  // loop without end.
  world.SetTimeSettings(1, 0);
  Frames(10);
  EXPECT_EQ(world.time.physicsStepCount, 0);
  world.SetTimeSettings(1, 0.02f);
  world.RunFrame(10.0f);  // a long stall is capped at a third of a second
  // A third of a second holds 16.7 steps of 0.02, so 16 run.
  EXPECT_EQ(world.time.physicsStepCount, 16);
}

TEST_F(CoreTest, ASwitchToASmallerStepRunsAboutAFrameOfStepsNotTheOldLeftover) {
  struct Case {
    const char* name;
    float timeScale, fixedStep;
  };
  // Slow motion, and the saw's attack.
  for (const Case& c : {Case{"slow motion", 0.3f, 0.005f}, Case{"saw", 0.048f, 0.0009f}}) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case, so that no time left over from one reaches the other.
    World fresh;
    fresh.SetTimeSettings(1, 0.02f);
    fresh.RunFrame(1.0f / 60);  // 1/60 s waits, short of a 0.02 s step
    ASSERT_EQ(fresh.time.physicsStepCount, 0);
    fresh.SetTimeSettings(c.timeScale, c.fixedStep);
    fresh.RunFrame(1.0f / 60);
    // In slow motion a frame is worth 0.005 seconds, one step, and in the saw case 0.0008 seconds,
    // just under one. The old 1/60 second spent in the new steps would add 3 of them in the first
    // case and 18 in the second.
    EXPECT_LE(fresh.time.physicsStepCount, 2) << "the old step's leftover spent in small steps";
    // Over many frames the steps still follow scaled time.
    for (int i = 0; i < 59; ++i) fresh.RunFrame(1.0f / 60);
    // 0.3 / 0.005 = 60 steps and 0.048 / 0.0009 = 53.3, over the one frame above and the 59 that
    // follow.
    const double expected = c.timeScale / c.fixedStep;  // steps in one second
    EXPECT_NEAR(static_cast<double>(fresh.time.physicsStepCount), expected, 2);
  }
}

TEST_F(CoreTest, StaticResetsRunOnRequest) {
  // Static because the reset stays registered after this test ends and runs again at later resets;
  // a local would be gone by then.
  static int value = 0;
  World::AddStaticReset([] { value = 3; });
  value = 99;
  World::ResetStatics();
  EXPECT_EQ(value, 3);
}

// Class-wide fields as a component declares them: their definitions hold the start values.
int startCount = 4;
std::string startName = "first";
std::vector<int> startList{1, 2};
// Initialising this constant does the registering before any test runs. Variables in one source
// file are initialised in the order they are written, so it must stay below the three fields,
// whose values it has to find set.
const bool startValuesRegistered = ResetToStartValues(startCount, startName, startList);

TEST_F(CoreTest, ResetPutsRegisteredFieldsBackToTheirDefinitions) {
  ASSERT_TRUE(startValuesRegistered);
  startCount = 9;
  startName = "changed";
  startList.clear();
  World::ResetStatics();
  EXPECT_EQ(startCount, 4);
  EXPECT_EQ(startName, "first");
  EXPECT_EQ(startList, (std::vector<int>{1, 2}));
  // The stored start values must survive being used, so a second reset has to work from them as
  // well.
  startName = "again";
  World::ResetStatics();
  EXPECT_EQ(startName, "first") << "every reset, not only the first";
}

// ---------------------------------------------------------------- warm-up

/// A frame hook that takes `seconds` of a hand-moved clock.
class Busy final : public ComponentOf<Busy> {
 public:
  // Moves the test clock during the frame's own work, so the warm-up finds that part of its budget
  // spent. The pointer has to be set before the first frame.
  void Update() override { *now += seconds; }
  double* now = nullptr;
  double seconds = 0;
};

/// A warm-up whose clock moves only when a slice runs: each slice costs `sliceMs`.
class WarmUpTest : public CoreTest {
 protected:
  void SetUp() override {
    // Called by hand because this override would otherwise skip clearing the log.
    CoreTest::SetUp();
    world.RegisterScene(0, "Menu", [](World& w) { w.CreateObject("Title"); });
    world.RegisterScene(1, "Play", [](World& w) { w.CreateObject("Field"); });
    warmUp.clock = [this] { return now; };
  }
  /// A job of `slices` slices that counts each one it runs.
  void AddJob(int slices, int* ran, double sliceMs = 1) {
    // `left` is the lambda's own countdown, which is why the lambda is mutable. Returning true
    // tells the queue the job is done.
    warmUp.Add([this, slices, ran, sliceMs, left = slices]() mutable {
      ++*ran;
      now += sliceMs / 1000;
      return --left == 0;
    });
  }
  /// Slices run in each of n frames.
  std::vector<int> SlicesPerFrame(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      world.RunFrame(1.0f / 60);
      // The count covers the latest frame alone, so it has to be read after each one.
      out.push_back(warmUp.SlicesLastFrame());
    }
    return out;
  }
  // The queue belongs to the world, which the base fixture builds before this member.
  WarmUp& warmUp = WarmUp::Of(world);
  // In seconds. Nothing but a slice or a busy component moves it, so time spent by the test itself
  // never counts.
  double now = 100;
};

TEST_F(WarmUpTest, SlicesStayInsideTheBudgetAndNoneRunWhenASceneLoads) {
  warmUp.budget = 0.0035;
  int ran = 0;
  AddJob(10, &ran);
  world.LoadScene(0);
  // 1 ms a slice: a fourth would start at 3 ms and end past 3.5, so it waits for the next frame.
  EXPECT_EQ(SlicesPerFrame(5), (std::vector<int>{0, 3, 3, 3, 1})) << "none in the first frame, which loads a scene";
  EXPECT_EQ(ran, 10);
  EXPECT_EQ(warmUp.Pending(), 0u);
  EXPECT_EQ(SlicesPerFrame(1), (std::vector<int>{0})) << "nothing left to do";

  AddJob(6, &ran);
  world.LoadScene(1);
  // The job waits through the loading frame and then takes its 6 slices in two frames of three.
  EXPECT_EQ(SlicesPerFrame(3), (std::vector<int>{0, 3, 3})) << "none in the frame of a later load either";
}

TEST_F(WarmUpTest, ASliceLongerThanTheBudgetEndsItsFrameAndABusyFrameRunsNone) {
  warmUp.budget = 0.002;
  // After this many frames without room, a slice is run regardless of the budget.
  warmUp.starvedFrames = 3;
  int ran = 0, ranLong = 0;
  AddJob(2, &ranLong, 5);
  AddJob(3, &ran);
  world.LoadScene(0);
  // The long job needs 5 ms against a budget of 2. It runs anyway when first in its frame, since
  // it would otherwise never get its turn.
  EXPECT_EQ(SlicesPerFrame(3), (std::vector<int>{0, 1, 1}))
      << "one long slice is all a frame takes, the short job after it waiting for the next";
  // A frame as long as the budget on its own: warming up would only make it longer.
  Busy* busy = world.CreateObject("Busy")->AddComponent<Busy>();
  busy->now = &now;
  busy->seconds = 0.0025;
  // The busy component alone takes 2.5 ms of the 2 ms budget, so two frames pass without a slice
  // and the third is granted one.
  EXPECT_EQ(SlicesPerFrame(6), (std::vector<int>{0, 0, 1, 0, 0, 1}))
      << "a slow machine still gets a slice every few frames";
  EXPECT_EQ(ranLong, 2);
  // Both slices granted to the busy frames went to the short job, which leaves one of its three.
  EXPECT_EQ(ran, 2);
}

TEST_F(WarmUpTest, EachSliceStartsOnlyWhereItsJobsLatestSliceStillFits) {
  struct Job {
    int slices;
    double sliceMs;
  };
  // First case: the 3 ms slice leaves 0.5 ms, and the untimed job, guessed at 3 ms, waits; next
  // frame its slices prove to take 1 ms and three fit. Second case: after two 1 ms slices the next
  // job is guessed at 1 ms and let in, but takes 5. Its second slice then has a frame to itself,
  // and so does the last job, guessed at 5 ms.
  struct Case {
    const char* what;
    std::vector<Job> jobs;
    std::vector<int> slicesPerFrame;
  } cases[] = {
      {"a job not timed yet is guessed as long as the longest slice so far", {{1, 3}, {3, 1}}, {0, 1, 3}},
      {"a slice longer than the budget runs first in its frame and alone, and so does the job after it "
       "until its own slice is timed",
       {{2, 1}, {2, 5}, {1, 1}},
       {0, 3, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    // A new world gives a new queue, with no slice times remembered from the case before.
    World fresh;
    WarmUp& queue = WarmUp::Of(fresh);
    queue.budget = 0.0035;
    queue.clock = [this] { return now; };
    for (const Job& job : c.jobs)
      queue.Add([this, ms = job.sliceMs, left = job.slices]() mutable {
        now += ms / 1000;
        return --left == 0;
      });
    fresh.RegisterScene(0, "Menu", [](World& w) { w.CreateObject("Title"); });
    fresh.LoadScene(0);
    std::vector<int> perFrame;
    for (size_t i = 0; i < c.slicesPerFrame.size(); ++i) {
      fresh.RunFrame(1.0f / 60);
      perFrame.push_back(queue.SlicesLastFrame());
    }
    EXPECT_EQ(perFrame, c.slicesPerFrame) << c.what;
  }
}

TEST_F(WarmUpTest, FinishRunsEveryJobIncludingThoseQueuedOnTheWay) {
  int ran = 0, later = 0;
  warmUp.Add([&] {
    // Queues another job during the first slice, while Finish is already working through the
    // queue.
    if (ran == 0) AddJob(2, &later);
    return ++ran == 3;
  });
  // Runs without any frame or scene load, so the budget and the waiting after a load play no part.
  warmUp.Finish();
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(warmUp.Pending(), 0u);
}

TEST(RandomTest, RangesAndSeeds) {
  // Equal seeds give equal sequences as long as both draw the same things in the same order.
  Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(0, 3);
    ASSERT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = a.Range(2.0f, 4.0f);
    // Drawn and dropped to keep `b` level with `a`; without it, the comparison in the next round
    // would fail.
    b.Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
    sawLow |= v == 0;
    // The upper end of a whole-number range is left out, so 2 is the greatest value of Range(0,
    // 3). The range of floats may reach its upper end.
    sawHigh |= v == 2;
    Vec2 p = a.InsideUnitCircle();
    b.InsideUnitCircle();
    ASSERT_LE(p.Length(), 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its lower end instead of failing.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace hm::test

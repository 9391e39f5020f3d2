// One physics step of 40 falling ragdolls (11 limbs, 10 hinges each) onto a
// static ground, built through the engine and straight on Box2D, so that the
// engine's cost over Box2D shows as a ratio. A second pair is shaped like play,
// where contacts are few and the engine's own bookkeeping shows: ragdolls that
// ignore each other, no ground, and the blade's ray casts after every step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using hm::Vec2;

constexpr int kRagdolls = 40;
constexpr int kColumns = 8;
constexpr float kStep = 0.02f;
// Scenes are rebuilt after this many steps, so the figure covers falling and
// piling up rather than a heap that has gone to sleep.
constexpr int kStepsPerScene = 200;
constexpr int kScenesPerRun = 5;
constexpr float kFriction = 0.4f;       // the engine's collider default
constexpr float kAngularDamping = 0.05f;// the engine's RigidBody default
constexpr float kLimit = 60;            // degrees either way at every hinge
/// Play: the stickmen's layer ignores itself, and a swipe casts this many rays a step.
constexpr int kPlayLayer = 9;
constexpr int kRaysPerStep = 4;

struct Limb {
  const char* name;
  Vec2 centre;  // relative to the pelvis
  Vec2 size;    // box width and height; for the head, x is the radius
  bool circle;
  int joinedTo;  // index of the limb it hangs from, -1 for none
  Vec2 pin;      // relative to the pelvis
};

// Torso of two boxes, head, two arms and two legs of two boxes each.
const Limb kLimbs[] = {
    {"torsoLow", {0, 0.25f}, {0.4f, 0.5f}, false, -1, {}},
    {"torsoUp", {0, 0.775f}, {0.45f, 0.55f}, false, 0, {0, 0.5f}},
    {"head", {0, 1.25f}, {0.18f, 0}, true, 1, {0, 1.05f}},
    {"armUpL", {-0.3f, 0.85f}, {0.12f, 0.35f}, false, 1, {-0.3f, 1.0f}},
    {"armLowL", {-0.3f, 0.5f}, {0.12f, 0.35f}, false, 3, {-0.3f, 0.675f}},
    {"armUpR", {0.3f, 0.85f}, {0.12f, 0.35f}, false, 1, {0.3f, 1.0f}},
    {"armLowR", {0.3f, 0.5f}, {0.12f, 0.35f}, false, 5, {0.3f, 0.675f}},
    {"legUpL", {-0.1f, -0.2f}, {0.15f, 0.45f}, false, 0, {-0.1f, 0}},
    {"legLowL", {-0.1f, -0.65f}, {0.15f, 0.45f}, false, 7, {-0.1f, -0.425f}},
    {"legUpR", {0.1f, -0.2f}, {0.15f, 0.45f}, false, 0, {0.1f, 0}},
    {"legLowR", {0.1f, -0.65f}, {0.15f, 0.45f}, false, 9, {0.1f, -0.425f}},
};
constexpr int kLimbCount = static_cast<int>(sizeof(kLimbs) / sizeof(kLimbs[0]));

Vec2 Pelvis(int i) { return {-14.0f + 4.0f * static_cast<float>(i % kColumns), 3.0f + 3.0f * static_cast<float>(i / kColumns)}; }
constexpr Vec2 kGroundAt{0, -1.5f};
constexpr Vec2 kGroundSize{60, 1};

// ---------------------------------------------------------------- engine

void BuildEngine(hm::World& world, bool play) {
  hm::PhysicsWorld& physics = hm::PhysicsWorld::Of(world);
  if (play) {
    physics.IgnoreLayerCollision(kPlayLayer, kPlayLayer);
  } else {
    hm::Object* ground = world.CreateObject("ground");
    ground->SetPosition(kGroundAt);
    ground->AddComponent<hm::BoxCollider>()->SetSize(kGroundSize);
  }
  for (int r = 0; r < kRagdolls; ++r) {
    hm::Object* root = world.CreateObject("ragdoll");
    root->SetPosition(Pelvis(r));
    std::vector<hm::RigidBody*> bodies;
    for (const Limb& p : kLimbs) {
      hm::Object* o = world.CreateObject(p.name, root);
      if (play) o->layer = kPlayLayer;
      o->SetLocalPosition({p.centre, 0});
      bodies.push_back(o->AddComponent<hm::RigidBody>());
      if (p.circle) o->AddComponent<hm::CircleCollider>()->SetRadius(p.size.x);
      else o->AddComponent<hm::BoxCollider>()->SetSize(p.size);
      if (p.joinedTo < 0) continue;
      auto* hinge = o->AddComponent<hm::HingeJoint>();
      hinge->connectedBody = bodies[static_cast<size_t>(p.joinedTo)]->HandleOf<hm::RigidBody>();
      hinge->anchor = p.pin - p.centre;
      hinge->useLimits = true;
      hinge->lowerAngle = -kLimit;
      hinge->upperAngle = kLimit;
    }
  }
}

std::unique_ptr<hm::World> EngineScene(bool play = false) {
  auto world = std::make_unique<hm::World>();
  world->SetTimeSettings(1, kStep);
  BuildEngine(*world, play);
  world->RunFrame(kStep);  // joints are made at the first step; keep that out of the figure
  return world;
}

// ---------------------------------------------------------------- raw Box2D

std::unique_ptr<b2World> RawScene(bool play = false) {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  b2FixtureDef fd;
  fd.density = 1;
  fd.friction = kFriction;
  if (play) {
    fd.filter.categoryBits = 1u << kPlayLayer;
    fd.filter.maskBits = static_cast<uint16>(~(1u << kPlayLayer));
  } else {
    b2BodyDef groundDef;
    groundDef.position = {kGroundAt.x, kGroundAt.y};
    b2PolygonShape groundShape;
    groundShape.SetAsBox(kGroundSize.x / 2, kGroundSize.y / 2);
    fd.shape = &groundShape;
    world->CreateBody(&groundDef)->CreateFixture(&fd);
  }

  std::vector<b2Body*> all;
  for (int r = 0; r < kRagdolls; ++r) {
    Vec2 pelvis = Pelvis(r);
    for (const Limb& p : kLimbs) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = {pelvis.x + p.centre.x, pelvis.y + p.centre.y};
      def.angularDamping = kAngularDamping;
      b2Body* body = world->CreateBody(&def);
      b2PolygonShape box;
      b2CircleShape circle;
      if (p.circle) {
        circle.m_radius = p.size.x;
        fd.shape = &circle;
      } else {
        box.SetAsBox(p.size.x / 2, p.size.y / 2);
        fd.shape = &box;
      }
      body->CreateFixture(&fd);
      all.push_back(body);
    }
  }
  for (int r = 0; r < kRagdolls; ++r) {
    for (int i = 0; i < kLimbCount; ++i) {
      const Limb& p = kLimbs[i];
      if (p.joinedTo < 0) continue;
      b2RevoluteJointDef jd;
      jd.bodyA = all[static_cast<size_t>(r * kLimbCount + i)];
      jd.bodyB = all[static_cast<size_t>(r * kLimbCount + p.joinedTo)];
      jd.localAnchorA = {p.pin.x - p.centre.x, p.pin.y - p.centre.y};
      jd.localAnchorB = jd.bodyB->GetLocalPoint(jd.bodyA->GetWorldPoint(jd.localAnchorA));
      jd.enableLimit = true;
      jd.lowerAngle = -kLimit * hm::kDeg2Rad;
      jd.upperAngle = kLimit * hm::kDeg2Rad;
      world->CreateJoint(&jd);
    }
  }
  world->Step(kStep, 8, 3);
  return world;
}

// ---------------------------------------------------------------- benchmarks

void BM_EngineStep(benchmark::State& state) {
  std::unique_ptr<hm::World> world;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      world.reset();
      world = EngineScene();
      left = kStepsPerScene;
      state.ResumeTiming();
    }
    world->RunFrame(kStep);
    --left;
  }
}

void BM_RawStep(benchmark::State& state) {
  std::unique_ptr<b2World> world;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      world.reset();
      world = RawScene();
      left = kStepsPerScene;
      state.ResumeTiming();
    }
    world->Step(kStep, 8, 3);
    --left;
  }
}

/// Where ray i of a step goes: swipes across the crowd at changing heights, as the blade does.
void Ray(int step, int i, Vec2& from, Vec2& to) {
  const float y = 6.0f - static_cast<float>((step * kRaysPerStep + i) % 17) * 0.9f - static_cast<float>(step) * 0.05f;
  from = {-16, y};
  to = {16, y + 1.5f};
}

void BM_EnginePlayStep(benchmark::State& state) {
  std::unique_ptr<hm::World> world;
  std::vector<hm::RaycastHit> hits;
  int left = 0;
  size_t crossings = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      world.reset();
      world = EngineScene(true);
      left = kStepsPerScene;
      state.ResumeTiming();
    }
    world->RunFrame(kStep);
    hm::PhysicsWorld& physics = hm::PhysicsWorld::Of(*world);
    for (int i = 0; i < kRaysPerStep; ++i) {
      Vec2 from, to;
      Ray(kStepsPerScene - left, i, from, to);
      physics.RaycastAll(from, to - from, (to - from).Length(), hits);
      crossings += hits.size();
    }
    --left;
  }
  benchmark::DoNotOptimize(crossings);
}

/// What the engine's ray cast does, straight on Box2D: colliders holding the start, then every
/// crossing, nearest first.
struct AllHits final : b2RayCastCallback, b2QueryCallback {
  std::vector<std::pair<float, b2Fixture*>> hits;
  b2Vec2 origin;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
    hits.emplace_back(fraction, f);
    return 1;
  }
  bool ReportFixture(b2Fixture* f) override {
    if (f->TestPoint(origin)) hits.emplace_back(0.0f, f);
    return true;
  }
};

void BM_RawPlayStep(benchmark::State& state) {
  std::unique_ptr<b2World> world;
  AllHits all;
  int left = 0;
  size_t crossings = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      world.reset();
      world = RawScene(true);
      left = kStepsPerScene;
      state.ResumeTiming();
    }
    world->Step(kStep, 8, 3);
    for (int i = 0; i < kRaysPerStep; ++i) {
      Vec2 from, to;
      Ray(kStepsPerScene - left, i, from, to);
      all.hits.clear();
      all.origin = {from.x, from.y};
      b2AABB box;
      box.lowerBound = {from.x - b2_linearSlop, from.y - b2_linearSlop};
      box.upperBound = {from.x + b2_linearSlop, from.y + b2_linearSlop};
      world->QueryAABB(&all, box);
      world->RayCast(&all, {from.x, from.y}, {to.x, to.y});
      std::sort(all.hits.begin(), all.hits.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      crossings += all.hits.size();
    }
    --left;
  }
  benchmark::DoNotOptimize(crossings);
}

BENCHMARK(BM_EngineStep)->Iterations(kStepsPerScene * kScenesPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStep)->Iterations(kStepsPerScene * kScenesPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePlayStep)->Iterations(kStepsPerScene * kScenesPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPlayStep)->Iterations(kStepsPerScene * kScenesPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);

/// Both builds should simulate the same thing; otherwise the ratio means nothing.
void CheckSameMotion() {
  auto engine = EngineScene();
  auto raw = RawScene();
  for (int i = 0; i < kStepsPerScene; ++i) {
    engine->RunFrame(kStep);
    raw->Step(kStep, 8, 3);
  }
  std::vector<float> a, b;
  for (b2Body* body = hm::PhysicsWorld::Of(*engine).Box2D().GetBodyList(); body; body = body->GetNext())
    a.push_back(body->GetPosition().y);
  for (b2Body* body = raw->GetBodyList(); body; body = body->GetNext()) b.push_back(body->GetPosition().y);
  float worst = a.size() == b.size() ? 0 : std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
  std::printf("bodies engine/raw: %zu/%zu, largest height difference after %d steps: %g m\n", a.size(), b.size(),
              kStepsPerScene, worst);
}

/// Keeps the fastest repetition of each benchmark, to print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      double t = r.GetAdjustedCPUTime();
      auto [it, fresh] = best.try_emplace(r.run_name.function_name, t);
      if (!fresh) it->second = std::min(it->second, t);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckSameMotion();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto engine = reporter.best.find("BM_EngineStep");
  auto raw = reporter.best.find("BM_RawStep");
  if (engine != reporter.best.end() && raw != reporter.best.end() && raw->second > 0)
    std::printf("ratio engine/raw: %.2f\n", engine->second / raw->second);
  auto enginePlay = reporter.best.find("BM_EnginePlayStep");
  auto rawPlay = reporter.best.find("BM_RawPlayStep");
  if (enginePlay != reporter.best.end() && rawPlay != reporter.best.end() && rawPlay->second > 0)
    std::printf("play ratio engine/raw: %.2f\n", enginePlay->second / rawPlay->second);
  benchmark::Shutdown();
  return 0;
}

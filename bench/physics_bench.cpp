// One physics step of 40 falling ragdolls (11 limbs, 10 hinges each) onto a
// static ground, built through the engine and straight on Box2D, so that the
// engine's cost over Box2D shows as a ratio.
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

void BuildEngine(hm::World& world) {
  hm::PhysicsWorld::Of(world);
  hm::Object* ground = world.CreateObject("ground");
  ground->SetPosition(kGroundAt);
  ground->AddComponent<hm::BoxCollider>()->size = kGroundSize;
  for (int r = 0; r < kRagdolls; ++r) {
    hm::Object* root = world.CreateObject("ragdoll");
    root->SetPosition(Pelvis(r));
    std::vector<hm::RigidBody*> bodies;
    for (const Limb& p : kLimbs) {
      hm::Object* o = world.CreateObject(p.name, root);
      o->SetLocalPosition({p.centre, 0});
      bodies.push_back(o->AddComponent<hm::RigidBody>());
      if (p.circle) o->AddComponent<hm::CircleCollider>()->radius = p.size.x;
      else o->AddComponent<hm::BoxCollider>()->size = p.size;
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

std::unique_ptr<hm::World> EngineScene() {
  auto world = std::make_unique<hm::World>();
  world->SetTimeSettings(1, kStep);
  BuildEngine(*world);
  world->RunFrame(kStep);  // joints are made at the first step; keep that out of the figure
  return world;
}

// ---------------------------------------------------------------- raw Box2D

std::unique_ptr<b2World> RawScene() {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  b2FixtureDef fd;
  fd.density = 1;
  fd.friction = kFriction;
  b2BodyDef groundDef;
  groundDef.position = {kGroundAt.x, kGroundAt.y};
  b2PolygonShape groundShape;
  groundShape.SetAsBox(kGroundSize.x / 2, kGroundSize.y / 2);
  fd.shape = &groundShape;
  world->CreateBody(&groundDef)->CreateFixture(&fd);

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

BENCHMARK(BM_EngineStep)->Iterations(kStepsPerScene * kScenesPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStep)->Iterations(kStepsPerScene * kScenesPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);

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
  benchmark::Shutdown();
  return 0;
}

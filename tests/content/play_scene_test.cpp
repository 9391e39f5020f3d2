#include <gtest/gtest.h>

#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "content/Sprites.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "round/Blade.h"
#include "round/Blade_34.h"
#include "round/ScriptManager.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

// What the play scene builds from (templates, pictures, the blade asked for on the command line)
// belongs to one world: the next world gets its own and none of the last one's choices.
TEST(PlaySceneTest, TemplatesPicturesAndTrialBladeBelongToTheirWorld) {
  for (bool trial : {true, false}) {
    World::ResetStatics();
    Prefs().OpenInMemory();
    Prefs().SetInt("exp", 0);  // a career past its first game, which would wait for a touch
    World world;
    if (trial) content::SetBladeForTrials(world, 4);
    content::RegisterScenes(world, nullptr);
    EXPECT_TRUE(content::GetSprite(world, "board")) << "trial " << trial;
    ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
    for (int frame = 0; frame < 240; ++frame) world.RunFrame(kFrame);
    EXPECT_EQ(world.FindObjectsOfType<Blade>().size(), 1u) << "trial " << trial;
    EXPECT_EQ(world.FindObjectOfType<Blade_34>() != nullptr, trial) << "trial " << trial;
    EXPECT_FALSE(world.FindObjectsOfType<ScriptManager>().empty()) << "trial " << trial << ": no stickman launched";
  }
}

}  // namespace
}  // namespace hm::test

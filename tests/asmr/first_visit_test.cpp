/*
 * Takes a new player from the first launch through the privacy prompt, the intro and the first
 * ASMR level, up to the guide for decorating. The order matters, as each tap waits on the guide or
 * window that the one before it brought up. At the end it checks the reward, the saved progress
 * and the character shown in the lobby.
 */
#include <gtest/gtest.h>

#include "app/guide/guide_sub_system.h"
#include "configs/rows/global_rows.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/figure.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using namespace ASMR;

using AsmrFirstVisit = OwnDataTest;

TEST_F(AsmrFirstVisit, ANewPlayerIsLedThroughTheIntroAndTheFirstLevelToTheRewardThenToDecorating) {
  Driver game;
  game.Launch();
  game.Tap("PrivacyPolicy/AgreeButton", 60);
  GuideSubSystem& guides = GuideSubSystem::Instance();
  game.WaitFor("UIGuideNPC", 60);
  EXPECT_EQ(guides.Current()->triggerPosition, static_cast<int>(GuideTrigger::AsmrEnter));
  // The guide itself supplies the target, so the test taps what the player is being pointed to.
  game.Tap(guides.GetTarget(GuideTargetType::AsmrEnter));

  // The intro plays and offers its skip only after a while.
  game.WaitFor("UICreature");
  // One second in, the skip must still refuse a tap; the tap after that has to succeed.
  game.Wait(1);
  EXPECT_FALSE(game.CanTap("UICreature/SkipButton"));
  game.Tap("UICreature/SkipButton", 5);
  game.WaitFor("UIGuideNPC");
  EXPECT_EQ(guides.Current()->triggerPosition, static_cast<int>(GuideTrigger::AsmrPlay));
  // Read before the level is played, so that the reward is checked as a gain of 50 whatever the
  // player began with.
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  game.Tap(guides.GetTarget(GuideTargetType::AsmrPlay));
  PlayAsmrLevelHome(game);

  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 50);
  const StorageASMR& profile = StorageManager::GetStorage<StorageM3Game>()->Asmr();
  // The intro counts as ended although it was skipped.
  EXPECT_TRUE(profile.IsBeginAniEnd());
  EXPECT_TRUE(Model::Instance().FindLevelStorage(1)->IsFinished());
  EXPECT_TRUE(guides.isFinished(GuideTrigger::AsmrEnter));
  game.WaitFor("UIGuideNPC", Driver::kPatience);
  EXPECT_EQ(guides.Current()->triggerPosition, static_cast<int>(GuideTrigger::Deco1));
  // The lobby's button wears the character as the first level left her.
  const auto girls = Scene::FindAll<AsmrGril>(/*includeInactive=*/true);
  ASSERT_EQ(girls.size(), 1u);
  EXPECT_EQ(girls.front()->OwnNode().Name(), "Girl");
  EXPECT_EQ(girls.front()->ShownSkin(), "L1_android");
}

}  // namespace
}  // namespace velmora

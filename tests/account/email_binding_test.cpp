/*
 * Drives the email binding model and its window inside a running game: when the window may open by
 * itself, what a save holds before an address is bound, which way the stage can move, and how the
 * reward slots are filled. Every test begins in the lobby that SetUp enters and reaches the model
 * through its singleton.
 */
#include <gtest/gtest.h>

#include "account/email/email_model.h"
#include "account/email/email_windows.h"
#include "drive/driver.h"
#include "engine/data/json.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "storage/records/home_records.h"
#include "storage/records/storage_common.h"
#include "storage/saved_form.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using EmailAccount::EmEmailAccountStage;
using EmailAccount::EmGameTab;
using EmailAccount::Model;

class EmailBinding : public testing::Test {
 protected:
  void SetUp() override { game.EnterLobby(); }

  // Opens the window by itself if it may, and closes it again.
  bool PopsUp() {
    // The model answers first. A refusal returns at once, because no window would come to wait
    // for.
    if (!Model::Instance().PopUpUIForQuorra(EmGameTab::Tile)) return false;
    game.WaitFor("UIEmailAccountMain");
    UIManager::Instance().CloseWindow(UINameConst::UIEmailAccountMain);
    game.Wait(1);
    return true;
  }

  Driver game;
};

TEST_F(EmailBinding, OffersItselfOnceAUtcDayUpToItsLimitAndOnlyAboveItsLevel) {
  constexpr int kUnlockLevel = 8;
  constexpr int kPopupLimit = 3;
  // The level is an exclusive bound: 8 itself is refused, and 9 is the first that will do.
  LevelGroupSystem::Instance().DebugJumpLevel(kUnlockLevel);
  EXPECT_FALSE(Model::Instance().CanShow(EmGameTab::Tile)) << "level " << kUnlockLevel << " is not above it";
  EXPECT_FALSE(PopsUp());

  LevelGroupSystem::Instance().DebugJumpLevel(kUnlockLevel + 1);
  EXPECT_TRUE(Model::Instance().CanShow(EmGameTab::Tile));
  for (int day = 0; day < kPopupLimit; ++day) {
    EXPECT_TRUE(PopsUp()) << "day " << day;
    EXPECT_FALSE(PopsUp()) << "a second time on day " << day;
    // A full day's step always lands on the next UTC day, whatever the hour at the start. The last
    // one leaves the loop on a fresh day, so the refusal after it can only come from the limit.
    game.Skip(kSecondsPerDay);
  }
  EXPECT_FALSE(PopsUp()) << "beyond the limit";
  // Refused attempts are not counted: of the eight calls to PopsUp, three opened the window.
  EXPECT_EQ(Model::Instance().Storage().UiPoppedCount()[0], kPopupLimit);
}

TEST_F(EmailBinding, LeavesAnUnboundAddressOutOfTheSavedProfile) {
  StorageManager::Instance().SaveToLocal();
  // Asks for the key itself, so an address saved as empty text would fail here too.
  EXPECT_FALSE(Json::Parse(ReadSaved("StorageData"))["StorageCommon"].Contains("email"));
  EXPECT_FALSE(Model::Instance().CheckAccountCondition());
}

TEST_F(EmailBinding, NeverGoesBackAStage) {
  Model& binding = Model::Instance();
  binding.SetStage(EmEmailAccountStage::WaitInputCode);
  // Agree comes before WaitInputCode, so the call is ignored without an error. Even None does not
  // reset the stage further down.
  binding.SetStage(EmEmailAccountStage::Agree);
  EXPECT_EQ(binding.Stage(), EmEmailAccountStage::WaitInputCode);
  binding.SetStage(EmEmailAccountStage::Rewarded);
  binding.SetStage(EmEmailAccountStage::None);
  EXPECT_EQ(binding.Stage(), EmEmailAccountStage::Rewarded);
}

TEST_F(EmailBinding, TheWindowKeepsARewardSlotToFillThoughTheRewardsWereOnceNone) {
  UIManager::Instance().OpenWindow(UINameConst::UIEmailAccountMain);
  Node& slots = *game.WaitFor("UIEmailAccountMain/Root/Main/DecContent");
  const auto shown = [&] {
    // Counts active slots only, so a hidden one may stay among the children.
    return std::ranges::count_if(slots.Children(), [](const Ref<Node>& slot) { return slot->ActiveSelf(); });
  };

  // The empty list comes first on purpose: it hides every slot, and the next call must still find
  // one to fill.
  EXPECT_TRUE(EmailAccount::ShowRewards(slots, {}).empty());
  game.Step();
  EXPECT_EQ(shown(), 0);
  const ResList two = {{ResourceId::Coin, 100}, {ResourceId::Shuffle, 1}};
  EXPECT_EQ(EmailAccount::ShowRewards(slots, two).size(), 2u);
  game.Step();
  EXPECT_EQ(shown(), 2);
}

}  // namespace
}  // namespace velmora

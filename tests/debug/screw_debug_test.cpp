/*
 * Drives the screw debug panel by taps, from the screw home and from inside a level, and checks
 * the effect in the game's own models. Entries are found by their captions, so the tab that holds
 * an entry must be chosen before the entry is tapped.
 */
#include <gtest/gtest.h>

#include "debug/screw/screw_debug_windows.h"
#include "debug/tester_journey.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/scene/scene.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// The close button stands for the whole panel: seen, the panel is open; tapped, it closes; gone,
// the closing is over.
constexpr auto kPanel = "DebugUi/Title/close";
constexpr int kTMCash = static_cast<int>(ResourceId::TMCash);

class ScrewDebugPanel : public TesterJourney {
 protected:
  void OpenFromTheScrewHome() {
    game.EnterLobby();
    game.Wait(1.5);
    game.Tap("Middle/SM");
    game.Tap(game.WaitFor("SMMainGroup/ScrewDebugButton"));
    game.WaitFor(kPanel);
  }

  // An unknown title fails the test without stopping it, and the default colour is returned so
  // that the caller can go on.
  static Color TabTint(std::string_view title) {
    for (const auto& tab : Scene::FindAll<DebugCellUi1Controller>()) {
      if (tab->ItemData.TitleStr == title) return tab->_image->GetColor();
    }
    ADD_FAILURE() << "no tab " << title;
    return {};
  }
};

TEST_F(ScrewDebugPanel, OpensHalfSizedFromTheScrewHomeAndItsTabsAndEntriesAnswerTaps) {
  OpenFromTheScrewHome();
  const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UITMatchDebugUI);
  ASSERT_TRUE(window);
  EXPECT_FLOAT_EQ(window->OwnNode().LocalScale().x, 0.5f);
  EXPECT_EQ(TabTint("Screw"), Color(0, 1, 0, 1));
  EXPECT_EQ(TabTint("Tile"), Color::White());

  game.Tap("=减到1体力");
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMEnergy), 1);
  game.Tap("=加满体力");
  // Filling adds a full load to what is there and doesn't stop at the maximum: with a maximum of
  // 5, the 1 left above would become 6.
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMEnergy), 1 + EnergyModel::Instance().MaxEnergy());

  const int level = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel();
  game.Tap("DebugUi/GameObject/InputField1");
  game.Type("x7");
  game.Tap("=跳关");
  EXPECT_EQ(StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(), level) << "not a number";
  EXPECT_TRUE(game.Sees(kPanel));

  game.Tap("=Tile");
  EXPECT_EQ(TabTint("Tile"), Color(0, 1, 0, 1));
  EXPECT_EQ(TabTint("Screw"), Color::White());
  EXPECT_TRUE(game.Sees("=胜利"));
  EXPECT_FALSE(game.Sees("=加满体力"));

  ItemModel& items = ItemModel::Instance();
  items.PayAndGet(kTMCash, 250);
  // Makes sure there is cash to take away, or the zero below would prove nothing.
  ASSERT_GT(items.GetNum(kTMCash), 0);
  game.Tap("=TM");
  game.Tap("=TM钞票清0");
  EXPECT_EQ(items.GetNum(kTMCash), 0);
}

TEST_F(ScrewDebugPanel, WinsTheLevelBeingPlayedFromItsScreen) {
  OpenFromTheScrewHome();
  game.Tap(kPanel);
  game.WaitForGone(kPanel);
  game.Tap("SMMainGroup/BottomGroup/PlayButton");
  // In a level the panel opens from the level's own button, so the one opened at home is closed
  // first.
  game.Tap(game.WaitFor("UIGame/Root/ScrewDebugButton"));
  game.Tap("=本关直接胜利");
  game.WaitForGone(kPanel);
  game.WaitUntil("the victory", [] {
    return static_cast<bool>(UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIWin_GameVictory));
  });
}

}  // namespace
}  // namespace velmora::ScrewScripts

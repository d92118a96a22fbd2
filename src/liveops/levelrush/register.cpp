/*
 * Connects the level rush to the rest of the game. Three small adapters without state of their own
 * answer the ports used by the level and its screens, mostly by asking the one
 * ActivityLevelRushManager. RegisterLevelRush puts them in place and also registers the config
 * module, the components, the activity, the side bar entry and two checks for popups on the way
 * home.
 */
#include "app/home_popups.h"
#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "game/tile/progress/ports.h"
#include "game/tile/screens/base/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/levelrush/level_rush_windows.h"
#include "storage/records/activities/streak_records.h"

namespace velmora {
namespace {

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }

struct RushInLevel final : LevelRushActivityPort {
  void ShowGameVictoryUI(UIWindow& victoryWindow) override { Rush().ShowGameVictoryUI(victoryWindow); }
};

struct RushScreens final : LevelRushScreensPort {
  // Empty when the manager holds no record, which lets a caller tell that case from a progress of
  // 0.
  std::optional<int> CurProgress() const override {
    if (!Rush().LevelRushStorange()) return std::nullopt;
    return Rush().CurProgress();
  }
  int TokenCollect() const override { return Rush().GetLevelRushProgress(); }
  void ShowPreview(Node& anchor, int from, int to) override {
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(ActivityLevelRushContants::Preview);
    if (!layout) return;
    const Ref<Node> preview = layout->Instantiate(&anchor);
    preview->ResetLocalPose();
    // RefreshInGame keeps the two steps for the next time the preview shows, so it has to run
    // before the switch off and on below, which makes that showing happen at once.
    preview->GetOrAdd<LevelRushPreviewController>()->RefreshInGame(from, to);
    preview->SetActive(false);
    preview->SetActive(true);
  }
};

struct RushProgress final : LevelRushProgressPort {
  void ResetLevelRushProgress() override {
    // Without a record the call does nothing.
    if (Rush().LevelRushStorange()) Rush().ResetLevelRushProgress();
  }
};

}  // namespace

void RegisterLevelRush() {
  RegisterConfigModule<LevelRushConfigManager>();
  RegisterComponents<UIPopupLevelRushMainController, LevelRushPreviewController, LevelRushPreviewItemController,
                     UIButtonLevelRush>();
  RegisterActivity(Rush());
  leftHomeEntries.Fill(ActivityTypes::LevelRush, [](Node* parent) { return UIButtonLevelRush::CreateHomeUI(parent); });
  backHomePopups.Fill("LevelRushCanShowFinishOrReward", [] { return Rush().CanShowFinishOrReward(); });
  backHomePopups.Fill("ActivityLevelRushCanShowUI", [] { return Rush().CanShowUI(); });
  levelRushActivity.Emplace<RushInLevel>();
  levelRushScreens.Emplace<RushScreens>();
  levelRushProgress.Emplace<RushProgress>();
}

}  // namespace velmora

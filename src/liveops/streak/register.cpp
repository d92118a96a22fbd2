/*
 * Plugs the balloon and the seabed ladder into the game through one shared routine, so they differ
 * only in their traits, popup key and screens port. Each ladder becomes a registered activity with
 * an entry on the left of the home, a check on the way home and a port through which level screens
 * reach it. The victory window gets one callback per ladder, and these agree between them which
 * may draw.
 */
#include "liveops/streak/register.h"

#include "app/home_popups.h"
#include "game/tile/progress/ports.h"
#include "game/tile/screens/base/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_config.h"
#include "liveops/streak/streak_main_window.h"
#include "liveops/streak/streak_parts.h"
#include "liveops/streak/streak_windows.h"

namespace velmora {
namespace {

// Forwards the level screens' calls to the ladder of its traits, looked up anew on each call. It
// keeps a reference, so the traits must outlive the port.
struct LadderScreens final : StreakLadderScreensPort {
  explicit LadderScreens(const StreakLadderTraits& traits) : traits(traits) {}
  bool IsActiveInLevel() const override { return StreakLadderActivity::Of(traits).IsActiveInLevel(); }
  bool ShowGameVictoryUI(UIWindow& window) override {
    return StreakLadderActivity::Of(traits).ShowGameVictoryUI(window);
  }
  void ShowGameFailUI(UIWindow& window) override { StreakLadderActivity::Of(traits).ShowGameFailUI(window); }

  const StreakLadderTraits& traits;
};

// The callbacks filled in here run long after this returns. They capture the traits by reference,
// so pass only objects that live as long as the program, as the two global ladders do.
void Register(const StreakLadderTraits& traits, std::string_view homePopup, Port<StreakLadderScreensPort>& screens) {
  StreakLadderActivity& ladder = StreakLadderActivity::Of(traits);
  RegisterActivity(ladder);
  leftHomeEntries.Fill(traits.activityType,
                       [&traits](Node* parent) { return StreakLadderInlet::CreateHomeUI(traits, parent); });
  backHomePopups.Fill(homePopup, [&traits] { return StreakLadderActivity::Of(traits).CanShowUI(); });
  screens.Emplace<LadderScreens>(traits);
}

}  // namespace

void RegisterStreakLadders() {
  RegisterConfigModule<StreakBallonConfigManager>();
  RegisterConfigModule<StreakSeabedConfigManager>();
  RegisterComponents<StreakBallonMainController, StreakSeabedMainController, StreakBallonPopController,
                     StreakSeabedPopController, StreakBallonCollectController, StreakSeabedCollectController,
                     StreakBallonButtonController, StreakSeabedButtonController, StreakLadderRow, StreakLadderSlot,
                     StreakLadderTip, StreakLadderVictoryPart, StreakLadderFailPart>();
  Register(kBalloonLadder, "ActivityStreakBallCanShowUI", streakBallonScreens);
  Register(kSeabedLadder, "ActivityStreakSeabedCanShowUI", streakSeabedScreens);
  // The victory window's first page: only one ladder's part, the balloon's when both count the level.
  victoryWindowStreaks.Fill("StreakBallon", [](UIWindow& window) {
    StreakLadderActivity& balloon = StreakLadderActivity::Of(kBalloonLadder);
    if (balloon.IsActiveInLevel()) balloon.ShowGameVictoryUI(window);
  });
  victoryWindowStreaks.Fill("StreakSeabed", [](UIWindow& window) {
    StreakLadderActivity& seabed = StreakLadderActivity::Of(kSeabedLadder);
    // Tests whether the balloon counts the level, not whether its part was placed: with both
    // counting, the seabed stays hidden even if the balloon found no anchor.
    if (!StreakLadderActivity::Of(kBalloonLadder).IsActiveInLevel() && seabed.IsActiveInLevel())
      seabed.ShowGameVictoryUI(window);
  });
}

}  // namespace velmora

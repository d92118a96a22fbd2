/*
 * Gathers the steps that a level's windows share: sounds, coin offers, videos, interstitials, and
 * the ways out of a level. Most functions pass straight on to a singleton. The ways out report the
 * result to the level model and tell the rest of the game through events, while GoHome also raises
 * a flag that listeners can read as the result is recorded.
 */
#include "game/tile/screens/base/level_screens.h"

#include "app/scenes/scene_fsm.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/window/ui_shop_main_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/touch_block.h"

namespace velmora::LevelScreens {

void Play(Sound sound) { AudioManager::Instance().PlaySound(static_cast<int>(sound)); }

int PassedLevelCount() { return LevelGroupSystem::Instance().GetPassedLevelCount(); }

std::optional<Dungeon> DungeonOfLevel() { return DungeonOfLevelKind(Level().levelEnum); }

DungeonScreensPort& ScreensOf(Dungeon dungeon) { return **Describe(dungeon).screens; }

ItemChangeReasonArgs ReasonInLevel(ItemChangeReason reason, std::string_view placement) {
  return {reason, PassedLevelCount(), LevelGroupSystem::Instance().GetCurLevelID(), std::string(placement)};
}

void OfferCoins(CoinShortage shortage) {
  // Offers are tried in slot order, and the first that opens its window ends the search, so the
  // shop is reached only when none does.
  for (const auto tryOffer : coinShortageOffers.Filled()) {
    if (tryOffer(shortage)) return;
  }
  UIShopMainController::OpenShopUI(shortage == CoinShortage::Revive, "boost");
}

bool CanPlayVideo(std::string_view placement) { return AdSubSystem::Instance().CanPlayRV(placement); }

void PlayVideo(std::string_view placement, Action<bool> answer) {
  constexpr float kBlockSeconds = 1.5f;

  AdSubSystem::Instance().PlayRV(placement, AddTouchBlockUntilAnswer(kBlockSeconds, std::move(answer)));
}

std::string ChooseInterstitial(const std::vector<std::string_view>& placements) {
  // An empty string means that no interstitial is to play.
  if (Level().HasWatchRv) return {};
  // The order of the list is the order of preference.
  for (const std::string_view placement : placements) {
    if (AdSubSystem::Instance().CanPlayInterstitial(placement)) return std::string(placement);
  }
  return {};
}

namespace {

bool leavingForHome = false;

// Marks the way home for as long as it lives.
class Leaving {
 public:
  Leaving() { leavingForHome = true; }
  ~Leaving() { leavingForHome = false; }
  Leaving(const Leaving&) = delete;
  Leaving& operator=(const Leaving&) = delete;
};

}  // namespace

void GoHome(std::string_view placement, Action<> record) {
  M3GameHelper::GoHomeCheckInterstital(placement, [record = std::move(record)](bool shown) {
    {
      // The scope keeps LeavingForHome() true just while `record` runs, so a listener that it
      // triggers can tell this exit from others. The flag is down again before the scene changes
      // state.
      const Leaving leaving;
      record();
    }
    SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::BackHome, shown});
  });
}

bool LeavingForHome() { return leavingForHome; }

void RestartLevel(QuitEnum quit) {
  const bool wasLeft = quit == QuitEnum::ForceQuit;
  if (wasLeft) UiEvents().DispatchEvent(Game::M3GameEvent::M3_UIPOPUP_CLOSE);
  // Any value but ForceQuit counts as a failed level: FailedQuit, for instance, is recorded as
  // FailedReplay and starts again as FailReplay.
  Level().GameFailed(wasLeft ? QuitEnum::Replay : QuitEnum::FailedReplay);

  EventReplayData replay;
  replay.StartEnum = wasLeft ? EventReplayData::Start::Replay : EventReplayData::Start::FailReplay;
  LevelEvents().DispatchEvent(Game::M3GameEvent::M3_REPLAY_CURR_LEVEL, replay);
}

void EndLevel(QuitEnum quit) {
  if (quit == QuitEnum::ForceQuit) {
    Level().GameForceQuit(true);
    UiEvents().DispatchEvent(Game::M3GameEvent::M3_UIPOPUP_CLOSE);
  } else if (quit == QuitEnum::FailedQuit) {
    Level().GameFailed(QuitEnum::FailedQuit);
  }
  // Sent for every value of `quit`, even one that neither branch above records.
  LevelEvents().DispatchEvent(Game::M3GameEvent::M3_LEVEL_BOTTOM_HIDE);
}

}  // namespace velmora::LevelScreens

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/props/dungeon_seats.h"
#include "game/tile/screens/base/ports.h"
#include "network/analytics/game_bi_manager.h"

// What the windows around a tile level have in common.
namespace velmora::LevelScreens {

// Rows of the sound table.
enum class Sound {
  RewardLands = 11,
  ItemLands = 12,
  Victory = 13,
  Failure = 14,
  LevelChest = 18,
  StageChest = 19,
  LockBursts = 26,
  TargetHit = 27,
};
void Play(Sound sound);

inline LevelDataModel& Level() { return LevelDataModel::Instance(); }
int PassedLevelCount();
// Nothing for a level that is no dungeon's.
std::optional<Dungeon> DungeonOfLevel();
DungeonScreensPort& ScreensOf(Dungeon dungeon);

inline Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }
inline Game::EventDispatcher& UiEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }
inline Game::EventDispatcher& GlobalEvents() { return Game::EventManager::Instance().GlobalDispatcher(); }
inline EventsFilter& Queries() { return Game::EventManager::Instance().EventFilter(); }

// A change of the wallet, with the passed count and the level's id as its details.
ItemChangeReasonArgs ReasonInLevel(ItemChangeReason reason, std::string_view placement = {});
// Opens a gift pack or else the shop.
void OfferCoins(CoinShortage shortage);

bool CanPlayVideo(std::string_view placement);
// Blocks touches for the moment that the video takes to come up.
void PlayVideo(std::string_view placement, Action<bool> answer);
// The first placement at which an interstitial may play; none for a player who has watched a video in this level.
std::string ChooseInterstitial(const std::vector<std::string_view>& placements);
// Starts the placement's interstitial if it may play, lets `record` put the level's end on record, and goes home.
void GoHome(std::string_view placement, Action<> record);
// While GoHome puts the level on record: the level stands as it was left through the passage home, bars, tray and
// tiles, until the home takes its place.
bool LeavingForHome();
// Puts the level on record as failed and plays it again, as the failure window's replay does.
void RestartLevel(QuitEnum quit);
// Puts a level that is left on record as quit or failed, before the way home.
void EndLevel(QuitEnum quit);

}  // namespace velmora::LevelScreens

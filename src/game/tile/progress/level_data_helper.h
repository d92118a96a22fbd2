#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/level_enums.h"

namespace velmora {

class M3Item;
class Node;
class UIWindow;

// Routes whatever depends on the kind of level: who hears of its result, what it pays, what it is called, and which
// windows follow a loss.
namespace LevelDataHelper {

// No warning is offered once more than this many have been shown.
inline constexpr int quitTipUIShowLimit = 3;
// The warnings already shown. The windows that end a quit empty it.
inline std::vector<QuitTipUIEnum> quitTipUIShowList;

void BeginPlayLevel(int levelId);
void LevelComplete();
void LevelFail();
void LevelFail(QuitEnum quit);
void CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& items);

bool IsInCollectRoom();
int GetCurLevelID();
int CurrentLevelGroup();
// Failures in a row on the level played last.
int GetFailedCount();
bool IsLastPlayLevel(int levelId);
// When the collection room has no more levels, says so in a window and gives true.
bool IsArriveMaxLevel();

int GetWinCoins();
int GetWinKeys();
// The resource that a win pays as keys.
int GetCurRoomKey();
int GetActivityCollect();
// Adds to what flies into the bars on the way home.
void NoteWinnings(int resourceId, int amount);

// "Level 12", in the player's language.
std::string GetLevelIdString();
std::string GetLevelCountText();

// Opens the next window of the chain; each calls this again with its own kind as it closes.
void ShowGameFailedUI(QuitEnum quit, FailUIEnum after = FailUIEnum::Normal, bool timedOut = false);
void ShowGameVictoryUI(UIWindow* window);
void RefreshRewardBox(Node* box);
// Grants and shows a challenge's box after a video.
void OpenAdRewardBox(const std::string& placementId);

}  // namespace LevelDataHelper
}  // namespace velmora

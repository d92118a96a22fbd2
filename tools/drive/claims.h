#pragma once

namespace velmora {

class Driver;

// Rewards that a player claims in the homes' activities: each readied as play leaves it, claimed as the player's tap
// does, and told still offered or not. A claim does nothing where its reward is no longer offered, as the player finds
// nothing to tap.

// The balloon ladder, open for a player who has played enough levels.
void OpenTheBalloonLadder(Driver& game);
// Won up to the box on its third layer, which the map has not yet walked to; its window, opened from its entrance,
// walks there and pays it.
void ReadyTheStreakBox(Driver& game);
void ClaimTheStreakBox(Driver& game);
bool StreakBoxOffered();

// The tile sand treasure open, joined and its first guide seen; its first chest paid as its window's tap does.
void OpenTheSandTreasure(Driver& game);
void ClaimTheSandChest(Driver& game);
bool SandChestOffered();

// The baskets open and their first popup seen; the first basket paid as its tap does.
void OpenTheBaskets(Driver& game);
void ClaimTheBasket(Driver& game);
bool BasketOffered();

// Past the level that opens the golden tiles' mission.
void PastTheGoldenTilesLevel(Driver& game);
// Its first step's goal reached.
void ReadyTheGoldenTileStep(Driver& game);
// As on the way home: the bars brought up to date, the goal offered, and its window's start tapped.
void ClaimTheGoldenTileStep(Driver& game);
bool GoldenTileStepOffered();

// The endless lines and the endless treasure, entered with every offer open: the sea's free step, its box at five
// steps, and the treasure's first step, each claimed as its tap does.
void ReadyTheSeaLineBox(Driver& game);
void ClaimTheSeaLineStep(Driver& game);
bool SeaLineStepOffered();
void ClaimTheSeaLineBox(Driver& game);
bool SeaLineBoxOffered();
void ClaimTheTreasureStep(Driver& game);
bool TreasureStepOffered();

// The page liked from its popup, opened as the game opens it.
void LikeUsFromItsPopup(Driver& game);
bool LikeUsOffered();

// The reward of an account bound by e-mail, paid as its window opens.
void ClaimTheAccountBindingReward(Driver& game);
bool AccountBindingRewardOffered();

}  // namespace velmora

#pragma once

namespace velmora {

class Driver;
class EndlessLineOffer;
struct StreakLadderTraits;

// Rewards that a player claims in the homes' activities: each readied as play leaves it, claimed as the player's tap
// does, and told still offered or not. A claim does nothing where its reward is no longer offered, as the player finds
// nothing to tap.

// The activities that the server lists now, read as at a start; and those that it lists at this hour of its week.
void ReadTheListedActivities(Driver& game);
void ReadTheActivitiesAtHourOfWeek(Driver& game, int hour);

// The calendar of daily challenges open for a player of enough levels, who has seen today's popup of it; this month's
// days won up to its first box, which is not yet taken, and which the calendar's window offers to collect.
void OpenTheCalendar(Driver& game);
void ReadyTheCalendarBox(Driver& game);
void ClaimTheCalendarBox(Driver& game);
bool CalendarBoxOffered();

// A streak ladder, open for a player who has played enough levels; won up to the box on its third layer, which the
// map has not yet walked to; its window, opened from its entrance, walks there and pays it.
template <const StreakLadderTraits& ladder>
void OpenTheLadder(Driver& game);
template <const StreakLadderTraits& ladder>
void ReadyTheLadderBox(Driver& game);
template <const StreakLadderTraits& ladder>
void ClaimTheLadderBox(Driver& game);
template <const StreakLadderTraits& ladder>
bool LadderBoxOffered();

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

// The endless lines and the endless treasure, entered with every offer open: a line's first step, free, the sea's
// box at five steps, and the treasure's first step, each claimed as its tap does.
template <EndlessLineOffer& (*line)()>
void ClaimTheFirstLineStep(Driver& game);
template <EndlessLineOffer& (*line)()>
bool FirstLineStepOffered();
void ReadyTheSeaLineBox(Driver& game);
void ClaimTheSeaLineBox(Driver& game);
bool SeaLineBoxOffered();
void ClaimTheTreasureStep(Driver& game);
bool TreasureStepOffered();

// The flower dungeon open, with its popup over the home; its box at the sixth point reached by a win and not yet
// walked to on the map, which the popup opens and walks to.
void OpenTheFlowerDungeon(Driver& game);
void ReadyTheDungeonBox(Driver& game);
void ClaimTheDungeonBox(Driver& game);
bool DungeonBoxOffered();

// The collection room lent and seen in the lobby, met on a day when it is lent.
void OpenTheLentRoom(Driver& game);
// Two of its eight pieces placed: its first chest, at a quarter, is due, and taken in its
// window opened from its entrance.
void ReadyTheCollectRoomChest(Driver& game);
void ClaimTheCollectRoomChest(Driver& game);
bool CollectRoomChestOffered();

// The weekly contests, listed by the server: the trophy race joined early in its week and first at its end, in its
// time of rewards; the collection rank joined, first with its points, and past its end. Each notes the time, for the
// next start, which a kill gives no chance to note it. The place and the rank's box are claimed as their buttons do.
void ListTheTrophyRace(Driver& game);
void ReadyTheTrophyRacePlace(Driver& game);
void ClaimTheTrophyRacePlace(Driver& game);
bool TrophyRacePlaceOffered();
// The screw game's trophy race the same, for a player far enough into the screw game, joined early in its own week.
void ListTheScrewTrophyRace(Driver& game);
void ReadyTheScrewTrophyRacePlace(Driver& game);
void ClaimTheScrewTrophyRacePlace(Driver& game);
bool ScrewTrophyRacePlaceOffered();
// The bull's-eye contest joined, as a level's start joins it, first with its score and in its time of rewards.
void ListTheBullsEye(Driver& game);
void ReadyTheBullsEyePlace(Driver& game);
void ClaimTheBullsEyePlace(Driver& game);
bool BullsEyePlaceOffered();
// The golf duel begun from its entrance, its level won and its hour over: the win is collected in its window.
void ListTheGolfDuel(Driver& game);
void ReadyTheGolfDuelPlace(Driver& game);
void ClaimTheGolfDuelPlace(Driver& game);
bool GolfDuelPlaceOffered();
// The airship race joined by its invitation's play, the player one step from the flag and a level won onto it: first
// at the round's end, its place collected in its window.
// The screw duel the same: begun from its entrance in the screw home, by a player far enough into the screw game, its
// screw level won and its hour over, the win collected in its window.
void ListTheScrewDuel(Driver& game);
void ReadyTheScrewDuelPlace(Driver& game);
void ClaimTheScrewDuelPlace(Driver& game);
bool ScrewDuelPlaceOffered();
void ListTheAirshipRace(Driver& game);
void ReadyTheAirshipRacePlace(Driver& game);
void ClaimTheAirshipRacePlace(Driver& game);
bool AirshipRacePlaceOffered();
void ListTheCollectionRank(Driver& game);
void ReadyTheCollectionRankBox(Driver& game);
void ClaimTheCollectionRankBox(Driver& game);
bool CollectionRankBoxOffered();

// The 3D mode's star chest: stars past what the chest being filled needs at the level that opens it, kept, or brought
// into its lobby; its window opened by the lobby's stars button, as the player's tap does, and left by its continue,
// which pays it.
void KeepStarsForTheStarChest(Driver& game);
void ReadyTheStarChest(Driver& game);
void OpenTheStarChest(Driver& game);
void ClaimTheStarChest(Driver& game);
bool StarChestFull();
// Its level chest the same: levels won past what the chest being filled needs, at least at the level that opens it;
// its window opened by the lobby's chest button, and left by its continue, which pays it. Each chest's window must pay
// what its items show.
void KeepLevelsForTheLevelChest(Driver& game);
void ClaimTheLevelChest(Driver& game);
bool LevelChestFull();

// The page liked from its popup, opened as the game opens it.
void LikeUsFromItsPopup(Driver& game);
bool LikeUsOffered();

// The reward of an account bound by e-mail, paid as its window opens.
void ClaimTheAccountBindingReward(Driver& game);
bool AccountBindingRewardOffered();

}  // namespace velmora

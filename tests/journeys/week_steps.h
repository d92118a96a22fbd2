#pragma once

#include <functional>
#include <string_view>

#include "engine/core/ref.h"
#include "journeys/newcomer.h"

// The steps of the first week in each game and its activities, which its later stages take too.
namespace velmora {

class ActivityAirshipRaceManager;
class ActivityCollectRoomManager;
class ActivityThreeGiftPackManager;
class EndlessLineOffer;
class RoomManager;
class SandTreasureActivity;
class TrophyContest;
struct PassTraits;
namespace RcBattlePass {
class Model;
class UIMain;
}  // namespace RcBattlePass

inline constexpr auto kScrewPlay = "SMMainGroup/BottomGroup/PlayButton";
inline constexpr auto kScrewFail = "UIGameFail/Root/Buttons/";

inline constexpr auto kPay = "SimulatedPurchase/ButtonPay";
inline constexpr auto kScrewSandEntry = "LeftContent/UIPopupSandyTreasure";
inline constexpr int kSandLayers = 5;

int Cash3D();
int ScrewCoins();
int ScrewLevelsPassed();

SandTreasureActivity& ScrewSand();

inline constexpr auto kRoomEntry = "UICollectionRoomButton/Root";
inline constexpr auto kRoomMain = "UIPopupCollectionRoomMainUI";
inline constexpr auto kRoomPlay = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/PlayGroup/ButtonPlay";
inline constexpr auto kRoomClaim = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/RewardGroup/ButtonReward";
inline constexpr auto kRoomClose = "UIPopupCollectionRoomMainUI/Root/Windows/CloseButton";
inline constexpr auto kRoomList = "HomeButtonPar/HomeButton/Button";

inline constexpr auto kPassEntrance = "UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass";
inline constexpr auto kPassWindow = "UIBattlePassMain";

RcBattlePass::Model& Pass3D();

inline constexpr auto kRaceEntry = "AirshipRaceInlet";
inline constexpr auto kRacePlay = "AirshipRacePop/e_PlayBtn";
inline constexpr auto kRaceClose = "AirshipRaceMain/e_CloseBtn";

ActivityAirshipRaceManager& Race();
ActivityCollectRoomManager& LentRoom();
RoomManager& Rooms();
int Shells();

// The pieces of the lent room that the player has placed.
int PiecesOfTheLentRoom();

class WeekSteps : public Newcomer {
 protected:
  // From the tile home to the screw home by its tab.
  void GoToTheScrewHome();

  // From the screw home, by the coin bar's "+", to its shop: the screw coins of the short page are bought; offline the
  // store says why it cannot sell.
  void BuyScrewCoins();

  // From the tile home by the 3D tab, until its lobby's arrival is done.
  // `answer` takes up the lobby's offers that it wants, as TMatchLobby::WaitForTheLobby says.
  void GoToThe3DLobby(const std::function<bool()>& answer = {});

  void WinA3DLevel(const std::function<bool()>& answer = {});

  // The mode's weekly challenge, which the wins reach on the way: a step that the levels' items fill is paid as its
  // window shows, and continued; the week's own window is closed.
  bool AnswerTheWeek();

  // The week's gate takes the items of a won level in after the lobby's steps: it is waited for, and what it shows
  // answered.
  void SettleTheWeek();

  // The week's steps that its record has passed, each for what the week's table gives, once.
  void BookTheWeek();

  // The 3D pass's window from its entrance in the mode's lobby, once its list is at rest.
  Ref<RcBattlePass::UIMain> OpenThe3DPass();

  // Every level reward of the open pass window that its points have reached, free and golden, claimed by its cell: a
  // box pays as it is closed. Then none is left; the number claimed.
  int ClaimThe3DPassesLevels(RcBattlePass::UIMain& main);

  void CloseThe3DPass();

  // Fills the bar, pays the cash that the window asks to go on, and wins the level then.
  void LoseAndReviveA3DLevel();

  // From the 3D lobby's cash bar to its shop, where the first pack is bought; offline the store says why it cannot
  // sell.
  void Buy3DCash();

  void ExpectARefusedPurchase();

  // The 3D mode's guides that come one after another, each a moment after the last has gone.
  void FollowThe3DGuides();

  // In the 3D pass's window, which its guides have opened: the gold pass is bought, and what it gives is shown.
  void BuyTheGoldPass();

  // The pass's free rewards that its wins have reached, claimed in its window by their cells, but for the last `leave`
  // of them while one is claimed; what they gave is shown again as the window closes.
  void ClaimThePassesFreeRewards(const PassTraits& traits, bool inTheScrewHome = false, int leave = 0);

  // In the race's time of rewards its entry leads to the final board, whose button collects the place's prize, paid
  // once.
  void CollectTheTrophyPrize(TrophyContest& race, bool inTheScrewHome);

  // After its season, in its time of rewards, the pass's entry still leads to what its wins reached and was left: it is
  // claimed, and nothing waits any more.
  void ClaimWhatThePassLeft(const PassTraits& traits, bool inTheScrewHome = false);

  // The step of an endless line that is due, free or bought, claimed in its window.
  void ClaimAnEndlessStep(EndlessLineOffer& line);

  // The treasure's first box: free, or bought and then shown.
  void ClaimATreasureStep();

  // The gift packs' centre pack, bought from their entry, and what it held collected.
  void BuyTheCentrePack(ActivityThreeGiftPackManager& packs, bool inTheScrewHome = false);

  // An activity's entry tapped: on a side bar of the tile home, or in the screw home until its window shows, as the
  // home's popups may come over the entry as it is tapped.
  void OpenEntry(std::string_view entry, std::string_view window, bool inTheScrewHome);

  // The screw home's entry tapped until the window that it leads to shows: the home's popups may come first.
  void OpenFromTheScrewHome(std::string_view entry, const std::function<bool()>& opened);

  // The screw treasure's invitation, by its entry, joins, unless the home already showed it; its window's first guide
  // is followed, and the window closed.
  void JoinTheScrewSandTreasure();

  // In the screw treasure's window, from its entry: each layer that the shovels won so far can dig out, and its chest,
  // which pays what its table says.
  void DigTheScrewSandTreasure();

  // A window may spring up as the finger comes down: the tap is then tried again.
  void TapUnlessCovered(std::string_view path);

  void GoToTheTileHome();

  // The screw home's windows: the day's gift is claimed, and what it gives taken; the rest are closed.
  bool AnswerScrewHome();

  // Into the next screw level: from the screw home by its Play, or straight on from the last level's victory.
  int EnterTheNextScrewLevel();

  // The next screw level, won by the solver's moves.
  void WinAScrewLevel();

  // The home's Play takes a life, and a win gives it back; the first levels lead on, one straight into the next,
  // without either.
  static bool InTheFirstScrewLevels();
  static int LifeBackForTheScrewWin();

  // The victory window's coins, as it shows them, and on.
  void LeaveTheScrewVictory(int level);

  // Plays the next levels to lose one, the first that a player can lose, and revives it for the coins that the window
  // asks. The early levels leave a box for every screw: they are won on the way.
  void LoseAndReviveAScrewLevel();

  void FollowTheGuide(std::string_view guide);

  // A level of the lent room, from its board to the room again: its coins are booked as the victory shows them.
  void WinARoomLevel(int number);

  // From the room list back to the house's room that was on show.
  bool BackToTheHouse(int room);

  // The chest that the lent room's furnishing has opened, claimed from the room's window by its entry, and the window
  // closed.
  void ClaimTheRoomsChest();

  // The first piece of the lent room that its shells buy.
  static int AffordablePiece();

  // The race's entry leads to its invitation, whose Play joins and starts the first round, and on to the race; unless
  // the way home has joined already, and the entry leads to the race.
  void JoinTheRace();

  // Each win moves the player's airship a step; ten take it to the flag before the robots, two moves in each of their
  // periods, can bring three of theirs there. The round ends with the win that finishes, and on the way home the race
  // shows it and its collect window pays the place, by the round's reward row as it stood then. Then the next round is
  // prepared, or, after the last, the race's notice says that it is over, and closed, it ends the race.
  void RaceToTheFlag();

  // The screw lives in the level that was lost and revived, as it was entered.
  LivesSeen _screwLives{LivesOf::Screws};
};

}  // namespace velmora

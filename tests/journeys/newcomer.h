#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "journeys/ledger.h"

// A newcomer's game, by taps alone, on one data folder through several starts, with the server or without a network.
// Set VELMORA_JOURNEY_SHOTS to a folder to keep its pictures of the key moments, VELMORA_JOURNEY_LOCALE to the
// device's language that the first start finds ("de", "ja"; English without it), and VELMORA_JOURNEY_SIZE to the
// screen that every start has, as WxH ("768x1664", "1024x1366"; 768x1366 without it).
namespace velmora {

class Driver;
struct StreakLadderTraits;
enum class Dungeon;

inline constexpr auto kCoinBar = "CurrencyBarGroup0/Text";
inline constexpr auto kKeyBar = "CurrencyBarGroup2/Text";
inline constexpr auto kTilesTab = "TileButton/Text";

struct Network {
  const char* name;
  bool offline;

  friend void PrintTo(const Network& network, std::ostream* out);
};

// A newcomer's journey runs with the server and without it, each named after its network.
inline auto BothNetworks() { return testing::Values(Network{"WithTheServer", false}, Network{"Offline", true}); }
inline std::string NetworkName(const testing::TestParamInfo<Network>& info) { return info.param.name; }

// The device's language: VELMORA_JOURNEY_LOCALE, or English.
std::string StartingLanguage();

// The device's screen: VELMORA_JOURNEY_SIZE, or the phone that the driver takes by default.
std::pair<int, int> ScreenSize();

int Coins();
int Keys();
uint64_t CentsBooked();

// A window's or an entry's name, from the path of its layout.
inline std::string NameOf(std::string_view layout) { return std::string(layout.substr(layout.rfind('/') + 1)); }

inline int Number(const std::string& text) {
  // The last figures of the text, wherever its language puts them: "Level 12", "Уровень 12", "第12关".
  const size_t last = text.find_last_of("0123456789");
  if (last == std::string::npos) return 0;
  const size_t before = text.find_last_not_of("0123456789", last);
  const size_t first = before == std::string::npos ? 0 : before + 1;
  return std::atoi(text.substr(first, last + 1 - first).c_str());
}

// The pieces of a room that the player has, and whether that is all of them.
struct RoomState {
  int pieces = 0;
  bool finished = false;
};

RoomState RoomHeld(int roomId);

// The keys that the pieces bought in the rooms have cost, by the rooms' tables.
int KeysPaidForRooms();

// What the player had in sight when they left, to be met again at the next start.
struct Seen {
  std::string play, coins, keys, tilesTab;
  int livingRoomPieces = 0, kitchenPieces = 0;

  static Seen Now(Driver& game);
  void Save() const;
  static Seen Saved();
  static std::filesystem::path File();
  bool operator==(const Seen&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& seen);
};

class Newcomer : public testing::TestWithParam<Network> {
 protected:
  Newcomer();

  // One start of the game, in a process of its own unless it is the last. It fails on a failed check, a step that
  // could not be taken, and an engine error.
  bool Start(const std::string& name, const std::function<void()>& play);

  Driver& Game() { return *_game; }

  // The journey goes on in a later test (see stages.h), which names this one as ctest does, without the network.
  void KeepForALaterStage();
  // Takes up where that test left off, on the same network. False if it has not been run.
  bool GoOnFrom(std::string_view earlier);

  // A window springs in and the lobby slides back: the picture waits for that to end. What was on the screen is
  // written beside it.
  void Shot(std::string_view moment);

  // A new player's first start: the terms accepted, the first guides followed from the room's mess to the first
  // level, that level won and home again.
  void PlayTheFirstLevel();

  // What a new player is given to start with, by the tables of the tile and screw games.
  void BookStartingGoods();

  // The care game's first level, which the first guides lead through, pays what its table says.
  void BookTheFirstCareLevel();

  // The won level's coins and keys, with its chests' and a video's, as they are about to fly home. A level rush's box
  // that the win opened flies home with them: it is booked as itself.
  void BookWinnings(int level);
  void BookWinnings(const std::string& why);

  // What the level just won pays of that kind.
  static int Won(ResourceId kind);

  static std::string RushBox(int step);

  // The pieces placed since the last booking.
  void BookRooms();

  // The server's mails are claimed on the way home, wherever that comes: each is booked for what it held as it leaves
  // the list.
  void BookTheMail();

  // Every balance as the rewards and prices add up.
  void CheckBalances(std::string_view where);

  // A ladder's entry leads to its invitation, whose Play joins, or once joined to its map; the map opens and is closed.
  void JoinTheLadder(const StreakLadderTraits& traits);

  // A dungeon's map from its entry: the invitation's Continue joins, unless its daily invitation has come on a way home
  // and joined already, and the entry opens the map.
  void OpenTheDungeonsMap(Dungeon dungeon);

  // From the open map, the level of the point that it has come to: the point's tip starts it, and the first level's
  // guide shows the targets, then the locked seats.
  void StartTheDungeonsLevel(Dungeon dungeon);

  // The started level won: its window shows the coins that it has paid. Home again the map walks on, and a box that it
  // comes to pays as its window opens, booked as the map's point holds it; the map is closed. `pictured` takes the
  // victory, the box and the map after its walk.
  void WinTheDungeonsLevel(Dungeon dungeon, bool pictured = false);

  static std::string DungeonName(Dungeon dungeon);
  // Names the dungeon's pictures.
  static std::string DungeonMoment(Dungeon dungeon);

  // The dungeon's levels on its map up to the one before its first box, each from its entry.
  void WinTheDungeonsLevelsBeforeItsBox(Dungeon dungeon);

  // The level before the first box, started in the dungeon's last hour and won after its end: in its reward time
  // the map still walks to the box that the win has reached and pays it. Then nothing is owed, and the entry goes.
  void WinTheLevelBeforeTheBoxAcrossTheEnd(Dungeon dungeon);

  static int FirstBox(Dungeon dungeon);

  // The server's week starts with the game's first start: this many hours into it.
  static double Hours(double hours);

  // On to that hour of the server's week, the next time it comes.
  void SkipToHour(int hourOfWeek);

  // On past an activity's end, given in the server's milliseconds, by some hours more; the end must lie ahead.
  void SkipPast(int64_t endMilliseconds, double hoursAfter);

  // The server's list reaches the game some frames after a start: true once `listed` holds.
  bool UntilListed(const std::function<bool()>& listed);

  // What the activities' own records say they have paid, each box, basket and reward for what its table holds, named
  // after the activity's run: a run of the next week pays again. They pay on the way home, whichever window comes
  // first.
  void BookActivityClaims();

  // The screw weekly hunt's steps that its record says it has paid, in the ladder's order.
  void BookTheWeeklyHunt();

  void CheckTheWeek(std::string_view where);

  // Launches an earlier player's game, which remembers the terms and what they had.
  void Relaunch();

  void Quit();

  // From the lobby through the level that it offers, home again, and the pieces that the keys then pay for. A bonus
  // level that comes in between counts for none. The moments are given the level's number.
  void PlayLevelsUpTo(int last, const std::function<void(int)>& duringPlay = {},
                      const std::function<void(int)>& atVictory = {});

  // A bonus level's victory shows first what its board gathered. When that was both coins and keys, its button goes
  // on to them together first, and only then home.
  void GoHomeAfterTheBonusLevel(const std::function<void()>& atContinue);

  // Fills the tray and takes the revive that the window offers.
  void LoseAndRevive(bool isLesson);

  // Online a video doubles what the level gave; offline there is none to watch.
  void DoubleTheWinByAVideo();

  void BuyCoins();

  // The game's code of the device's language, as the first start takes it: "en", "de", "jp".
  static std::string GameLanguage();
  // The language that the player picks in the settings: English goes on to German, German to Japanese and any other
  // back to English, so that a journey started in each of them is seen in another after the change.
  static std::string ChosenLanguage();
  // From the settings through the language window to the chosen language.
  void ChangeTheLanguage();

  // The next to be played.
  int _level = 1;
  Ledger _ledger;

 private:
  Driver* _game = nullptr;
  int _starts = 0;
  // Of this start: it names the pictures.
  std::string _stage;
  int _shots = 0;
  std::map<std::string, ResList> _mailSeen;
};

}  // namespace velmora

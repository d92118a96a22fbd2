#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "drive/driver.h"

namespace velmora {

// The faults that a way of paying or earning is played under: a full disk, a saved game that cannot be written, the
// answer lost after the server acted, the answer cut half-way, each request reaching the server twice, a second copy
// of the game on the same folder, a bit of the last save spoilt after the game quit, and a kill at each moment of the
// way at which the game writes or hears an answer (at a spread of them where a way has very many, with every answer,
// the write after it and every moment at which a reward is on the screen among them).
inline constexpr std::string_view kFaultNames[] = {"full",    "read-only",   "reply-lost", "cut-reply",
                                                   "doubled", "second-copy", "flipped",    "kill"};

// The ways: a purchase in each game's shop, the tile shop's bundle, lives bundle, welcome bundle and start pack, a
// bundle bought in a tile revive's window, the removal of the ads bought again where the store owns it, a mail, by the
// game's call and in its window, a coupon, the daily reward, a won level in each game, a tile win
// onto its level chest, the last of the win streak's seven tile wins onto its prize, an activity's reward, a revive
// paid for in each game, the pass's gold, the piggy bank, the screw home's sign-in, lives bought with coins in the tile
// and screw games, a tile life taken for a video, 3D tickets bought, a tile booster bought, a piece of the home bought
// with keys and one for a video, a missed day of the daily challenges' calendar bought with coins, a booster bought in
// a screw and in a 3D level and before a 3D level, a pack of the 3D gift ladder, the pass's gold reward, the screw
// pass's free reward, the cat pass's free reward, the 3D pass's free reward, the gold of the screw pass, the cat pass
// and the 3D pass, bought and their gold rewards claimed, a pack of each three-gift offer (the tile game's, the bee's,
// the screw game's and the 3D game's), the screw home's circus gift, the tile and screw first-pay packs, a pack of the
// 3D store, the 3D star chest and level chest, a box of the daily challenges' calendar, a level won onto the level
// rush's box, a care level's reward, the 3D win streak's prize, the screw home's wheel turned for a video, a screw
// win's coins raised by a video, a tile booster, a screw booster and a screw life taken for a video, the piggy bank
// emptied by its last video, a screw level won onto a step of the weekly hunt, and the activities' claims: the streak
// ladders' boxes, the sand treasure's chest and the screw game's, a basket, the endless sea's and music's free steps,
// the sea's box, the endless treasure's step, the golden tiles' step, the page liked, an account bound by e-mail, the
// flower dungeon's box, the collection room's chest, the places of the trophy race, the screw trophy race, the
// bull's-eye contest, the golf duel, the screw duel and the airship race, and the collection rank's box. A claim must
// still be offered as its way begins. Where a window shows what a way gives (a victory's doubled win, a care level's
// reward, a 3D chest, a streak's prize, a mail), what came must be what it showed.
std::vector<std::string_view> FaultWayNames();

// The moments of a way played with no fault at which it is killed, counted from 1, in order. Each moment is "saving",
// "saved" or "answer PATH", with " (a reward on screen)" after it while one is. Every moment, up to 40. Beyond that:
// the first and the last, each answer and the first write after it, each moment at which a reward is on the screen
// and the write that comes before it shows, and as many more as make up the 40, spread evenly between them.
std::vector<int> KillMoments(const std::vector<std::string>& moments);

struct FaultReport {
  // A line for each fault and way, and for each moment of a kill.
  std::vector<std::string> lines;
  // What must never happen: something charged or claimed that is not granted, or granted twice, or shown as kept
  // and gone after a restart with no word to the player, but where it is offered again with nothing taken for it. A
  // line each.
  std::vector<std::string> faults;

  bool Passed() const { return faults.empty(); }
};

// Each way is first played with no fault, on a copy of a saved game made for them all, to learn what it grants and
// the moments at which a kill may come. Then, on a fresh copy each time, it is played under each fault, in a process of
// its own, and the game is started again without the fault on the same folder: a purchase must be granted once for
// each charge, a claim once (claimed again if it is still offered), a win once or not at all, and what the player was
// shown as kept must be there unless the game said that it cannot save, or offers it again with nothing taken for it.
// A way that ends on a choice, such as a video that doubles a win, is judged by what it had granted before it where
// the kill came first. Each line goes to the log as it comes.
// Empty filters take every way and every fault. The saved game made for them all is a new one brought to a late level,
// or a copy of the one in `from`, brought there only if it is not yet so far.
FaultReport PlayUnderFaults(const DriveOptions& options, const std::vector<std::string>& ways,
                            const std::vector<std::string>& faults, std::ostream* log = nullptr,
                            const std::filesystem::path& from = {});

}  // namespace velmora

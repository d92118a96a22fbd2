#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/items/rc_base_item.h"

namespace velmora {

class Driver;

// A plain player of the 3D levels, who taps what the level camera shows, in the level's real physics.
namespace TMatchPlayer {

// Where a tap takes the item: its middle on the screen, or a point a little way off it, where the finger's ray meets
// it first.
std::optional<Vec2> TapPoint(const RcItemPtr& item);
// Down and up at a point of the screen, a frame each.
void Tap(Vec2 point, const std::function<void()>& nextFrame);
// Frames until that much game time has passed.
void Wait(double seconds, const std::function<void()>& nextFrame);

// Taps the lying item it likes best: one that completes a triple in the bar, then a bonus item while a slot is free,
// then one of a kind that the bar and the pile's visible items can make a triple of, the more of it in the bar the
// better, targets still to take first; never a kind that could no longer make a triple in the bar's free slots, nor
// with three or fewer free a kind the pile does not show enough of, unless nothing else is seen. `targets` are those
// still to take, by kind. False when no lying item can be seen.
bool TapBest(const std::map<int, int>& targets, const std::function<void()>& nextFrame);
// Where TapBest would tap, and then where every other lying item can be tapped; empty when none can be seen.
std::vector<Vec2> TapPoints(const std::map<int, int>& targets);

struct Outcome {
  bool won = false;
  bool spacedOut = false;
  bool timedOut = false;
  // Of the level's time, when it was won.
  double secondsLeft = 0;
  int taps = 0;
};

// Builds the level, plays it to its end, and leaves it. Standing in for the HUD, it counts the targets down, says when
// none is left, and counts the level's time down. `secondsPerTap` is the pause after each tap.
Outcome PlayLevel(const FsmParsForRc& enter, const std::function<void()>& nextFrame, double secondsPerTap = 0.5);

// Taps where the level camera shows the node.
void TapNode(const Node& node, const std::function<void()>& nextFrame);
// Plays the running level of the game to its end by taps, with its own HUD counting the targets; true when it was
// won. It stops when a window of the level opens, or after `maxTaps`.
bool PlayWithHud(const std::function<void()>& nextFrame, int maxTaps = 300, double secondsPerTap = 0.3);

// Fills the bar of the running level by taps: each on a lying item of a kind that the bar holds fewer than two of, so
// that no triple clears. True once the level has stopped for a window, with the bar full.
bool FillTheBar(const std::function<void()>& nextFrame, int maxTaps = 40);

// True while a 3D level runs in the game, from its start to its result.
bool InLevel();
// Plays the running 3D level to a win by taps, following each guide that shows on the way; it throws when a window
// stops the level instead, or the level is lost.
void SolveLevel(Driver& game);
// Fills the running 3D level's bar by taps, following each guide that shows on the way, until the level stops for the
// window of a full bar; it throws when the level ends otherwise.
void LoseLevel(Driver& game);

// From the mode's lobby through the prepare window into a level, won by taps, and back to the lobby, whose chain then
// runs. False when the level was not won.
bool WinFromTheLobby(Driver& game);

// The mode's gift offers count as shown now, so that the lobby's chain does not pop them again today.
void MarkGiftOffersShown();
// Waits for the lobby's chain of popups to come to rest, closing the gift offers that it pops as a player would.
void CloseGiftOffers(Driver& game);

}  // namespace TMatchPlayer

}  // namespace velmora

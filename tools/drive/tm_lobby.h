#pragma once

#include <functional>

namespace velmora {

class Driver;

// The 3D mode's lobby, reached and left as a player does.
namespace TMatchLobby {

// With the golden pass's window open under its free reward's guide: waits for its list to come to rest, as the list
// reloads and hands its rows to other cells, then taps in the guide's ring.
void TapThePassGuidesRing(Driver& game);
// Marks the golden pass's guides as seen, so that the pass's entrance in the lobby leads nowhere by itself.
void SkipThePassGuides();
// A player who is no novice any more, has seen every guide of the mode and last logged in the day before: the server's
// schedule then brings the mode's activities meant for such a player at the next start. Saved, to take effect at a
// restart.
void MakeAReturningPlayer(int level);
// Until the lobby's steps after its arrival are done, closing the offers that they pop as a player who wants to play
// would; `answer` may take up an offer first, and says whether it did.
void WaitForTheLobby(Driver& game, const std::function<bool()>& answer = {});
// Does what the mode's guide on the screen asks: a tap on its first target, or anywhere when it has none. False when
// none shows.
bool FollowGuide(Driver& game);
// Whether the mode's guide shows within `patience`, or later while one waits to show: a guide over a level waits for
// the pile to come to rest.
bool GuideShows(Driver& game, double patience);
// From the home's tab of the mode at that main level, until the lobby's steps after its arrival are done; the player
// has seen the pass's guides.
void Enter(Driver& game, int level);
// Whether a level runs in play: its window open and its state past the start.
bool InLevelPlay();
// From the lobby's level button through the prepare window into the level's play.
void StartALevel(Driver& game);
// Plays the running level by taps; false when it was not won. A won level's win window is left by its button, which
// leads back to the lobby, or first to what an activity shows after a win.
bool WinAndLeave(Driver& game);
// Plays the running level by taps; false when it was not won. A win is taken back to the lobby by the win window, and
// the lobby's offers are answered there as WaitForTheLobby does.
bool WinAndReturn(Driver& game, const std::function<bool()>& answer = {});
// Gives the running level up by the pause window's quit, and takes the fail window back towards the lobby.
void GiveUp(Driver& game);
// Gives the running level up by the pause window's quit, and takes the fail window back to the lobby, where `answer`
// is asked first about each offer, as WaitForTheLobby does.
void GiveUpAndReturn(Driver& game, const std::function<bool()>& answer = {});

}  // namespace TMatchLobby

}  // namespace velmora

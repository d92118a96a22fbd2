#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace velmora {

class Driver;

// Answers the windows that come up in the lobby as a player keen to play on would: takes what is given and closes the
// offers. Returns once the lobby, left from the room if need be, has been free for a moment, or a guide shows. Throws
// on a window that it does not know.
void PassPopups(Driver& game);
// Taps the close button of every open window but the lobby's, the level's and the one named `kept`, once each: what a
// player does with the offers that come up while heading somewhere. A window without a close button stays.
void CloseWindowsBut(Driver& game, std::string_view kept = {});
// Closes what else comes up until the window shows, and answers whether it did within `patience` seconds.
bool PopsUp(Driver& game, const std::string& window, double patience = 8);
// From the lobby into the next level, by its Play button.
void PlayNextLevel(Driver& game);
// Taps an activity's entry on one of the lobby's side bars, scrolling the bar down to it as a player would when it has
// more entries than fit.
void TapSideEntry(Driver& game, std::string_view entry);
// From a level's victory, through its chests and a box that it reaches on a track, back to the lobby. `atContinue` runs
// as the way home is about to be tapped, with every chest of the level opened.
void GoHomeAfterVictory(Driver& game, const std::function<void()>& atContinue = {});
// From the lobby, two days on: wins tile level 7 and goes home by the victory's way home, where the sign-in comes up
// first with the day's offers behind it. Returns as the sign-in shows.
void ComeHomeToTheSignIn(Driver& game);

// The entries at the sides of the home that the player sees, by name.
std::multiset<std::string> SideEntries(const Driver& game);
// The same once the server's list of this moment has been read, as at a start.
std::multiset<std::string> SideEntriesOfAFreshList(Driver& game);

// In the lobby: buys the pieces of the room that the keys pay for, each in the style that the panel proposes, and
// returns how many. A finished room's show leads on to the next room. Passes over the pieces had for a video.
int PlacePieces(Driver& game);

}  // namespace velmora

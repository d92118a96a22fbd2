#pragma once

#include "drive/gallery/gallery.h"

// The gallery's pages of the 3D mode's windows, and the ways into the mode that they share.
namespace velmora::TripleMatchPages {

// The mode's lobby on the home's page, with its level button.
void InLobby(Driver& game, int level);
// A 3D level in play, entered from the mode's lobby, its pile at rest under the HUD.
void InLevel(Driver& game, int level);
// Until the revive windows' video may play: videos are offered from a tile level on, once one has loaded.
void WaitForAVideo(Driver& game);

// The level's HUD and its ends: out of time, out of space, won, lost, broken off and paused.
void AddLevelWindows(Gallery& gallery);
// The lobby, its level's preparation, its purchases and its guides.
void AddLobbyWindows(Gallery& gallery);
void AddLoading(Gallery& gallery);
void AddNotice(Gallery& gallery);
void AddRewards(Gallery& gallery);
void AddMeta(Gallery& gallery);
void AddWeekly(Gallery& gallery);

}  // namespace velmora::TripleMatchPages

#pragma once

namespace velmora {

class Driver;

// Answers to the full-screen ad that is about to show, from whichever network.
namespace DriveAds {

// From now on every ad is watched to its end without being shown.
void WatchAllUnseen(Driver& game);
// The in-house network's videos, from the server's next answers on, outbid the other network's and are always played.
// Before the game starts, as the share of the in-house network is read once, and before WatchAllUnseen.
void PreferInHouseVideos(Driver& game);
// Until a rewarded video has loaded.
void WaitForVideo(Driver& game);
void WatchToTheEnd(Driver& game);
void CloseEarly(Driver& game);

}  // namespace DriveAds
}  // namespace velmora

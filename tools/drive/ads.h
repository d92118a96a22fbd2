#pragma once

namespace velmora {

class Driver;

// Answers to the full-screen ad that is about to show, from whichever network.
namespace DriveAds {

// From now on every ad is watched to its end without being shown.
void WatchAllUnseen(Driver& game);
// Until a rewarded video has loaded.
void WaitForVideo(Driver& game);
void WatchToTheEnd(Driver& game);
void CloseEarly(Driver& game);

}  // namespace DriveAds
}  // namespace velmora

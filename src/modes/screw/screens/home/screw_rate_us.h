#pragma once

namespace velmora::ScrewScripts {

// The screw home's ask to rate the game: once a local day at most, from a number of passed screw levels on, until
// the player has answered. It opens the shared rate-us window.
namespace UIPopupRateUsController {

// Stamps the day's pop when it answers true.
bool CanShowUI();
bool PopUpRateUs();

}  // namespace UIPopupRateUsController
}  // namespace velmora::ScrewScripts

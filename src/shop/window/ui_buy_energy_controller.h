#pragma once

#include <optional>
#include <string_view>

#include "economy/core/resource_id.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Lives;

// What one mode's energy window differs in from another's: its lives, coins, settings, shop and video.
struct EnergyWindowTraits {
  std::string_view path;
  Lives& (*lives)();
  // Refills for coins and shows the missing lives; false, with nothing done, when full or short of coins.
  bool (*buyRefill)(Action<> onClose);
  int (*refillPrice)();
  // The lives a video gives by the mode's own bonus rotation.
  int (*rotationLives)();
  int (*setting)(std::string_view key);
  int (*passedLevels)();
  bool (*hasPaid)();
  void (*openShop)();
  ResourceId coin;
  std::string_view videoPlacement;
  ItemChangeReasonArgs (*videoReason)();
  // A refill offered at a discount takes the video's place; otherwise the video shows whenever it may.
  bool videoOnlyAtFullPrice;
  // A video pays the lives it promised as the window opened, of this resource; otherwise the placement's bonus.
  std::optional<ResourceId> videoPaysPromisedLives;
  // The shop's energy pack below the window.
  bool showsPack;
  void (*afterRefill)();
  void (*onClosed)();
  // The video is offered from the first level on, not only once the tile game's videos have opened.
  bool videoAtAnyLevel = false;
};

// Sells a refill of lives for coins, offers lives for an ad, and shows the shop's energy pack.
class UIBuyEnergyController : public UIWindowController {
 public:
  static const EnergyWindowTraits kTileTraits;

  explicit UIBuyEnergyController(const EnergyWindowTraits& traits) : _traits(traits) {}
  UIBuyEnergyController() : UIBuyEnergyController(kTileTraits) {}

  // `onClose` is called when the window closes or, if it gave lives, once those have been claimed.
  static Ref<UIBuyEnergyController> Open(Action<> onClose = {});

  // The pack has been bought and credited.
  void AdBuyBundleSuccess() { Leave(); }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void ShowPack();
  void RefreshOffers();
  void RefreshTimer();
  void OnBuyClick();
  void Buy();
  void OnAdClick();
  void GiveAdReward();
  bool CanWatchAd() const;
  int LivesPromisedForAd() const;
  // Plays the closing animation, does the last thing, and closes.
  void Leave(Action<> lastly = {});

  const EnergyWindowTraits& _traits;
  Action<> _onClose;
  int _videoLives = 0;
  bool _closing = false;
};

}  // namespace velmora

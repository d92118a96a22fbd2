#pragma once

#include <deque>
#include <string>

#include "engine/core/callback.h"
#include "platform/outside_service.h"

namespace velmora {

class DesktopHeaderBidder;

// The outside service that bids for an ad before the ad network's own auction.
class HeaderBidder : public OutsideService<HeaderBidder, DesktopHeaderBidder> {
 public:
  struct Settings {
    std::string appId;
    std::string mediatingNetwork;
    bool testing = false;
    bool logging = false;
  };
  // In points; an interstitial has no size.
  struct Request {
    std::string slotId;
    int width = 0;
    int height = 0;
  };

  virtual void Initialize(Settings settings) = 0;
  virtual bool IsTestMode() const = 0;
  // Whether there is a bid, and the response or the error to pass on to the ad network.
  virtual void RequestBid(Request request, Action<bool, const std::string&> onAnswer) = 0;
};

class DesktopHeaderBidder final : public HeaderBidder {
 public:
  void Initialize(Settings settings) override { _settings = std::move(settings); }
  bool IsTestMode() const override { return _settings.testing; }
  void RequestBid(Request request, Action<bool, const std::string&> onAnswer) override;

  bool bids = true;
  std::deque<Request> requests;

 private:
  Settings _settings;
};

}  // namespace velmora

#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"

namespace velmora {

// The outside service that bids for an ad before the ad network's own auction.
class HeaderBidder : public std::enable_shared_from_this<HeaderBidder> {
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

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& headerBidder = *new Port<HeaderBidder, DesktopHeaderBidder>("HeaderBidder");

}  // namespace velmora

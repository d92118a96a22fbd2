/*
 * Answers a bid request with a made-up bid or a refusal, settled when the request comes in but
 * delivered only after the call has returned.
 */
#include "platform/ads/header_bidder.h"

#include "platform/desktop/system_screens.h"
#include "platform/device.h"
#include "platform/keep_latest.h"

namespace velmora {

void DesktopHeaderBidder::RequestBid(Request request, Action<bool, const std::string&> onAnswer) {
  const bool bid = bids && thisDevice->IsOnline();
  AnswerLater([=] { onAnswer(bid, bid ? "bid for " + request.slotId : "no bid"); });
  // The answer above has already copied the request, so moving it must come last.
  KeepLatest(requests, std::move(request));
}

}  // namespace velmora

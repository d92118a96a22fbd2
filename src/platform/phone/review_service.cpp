/*
 * Simulates a review in two steps: a request gives a numbered flow, and a launch is counted and
 * ends without error.
 */
#include "platform/phone/review_service.h"

#include "platform/desktop/system_screens.h"
#include "platform/device.h"

namespace velmora {

void DesktopReviewService::RequestFlow(Action<ReviewError, ReviewFlow> onAnswer) {
  const auto error = thisDevice->IsOnline() ? ReviewError::NoError : ReviewError::ErrorRequestingFlow;
  // A failed request uses up a ticket too: if the first is made offline, it takes 1 and the next
  // gets 2.
  AnswerLater([onAnswer, error, flow = ReviewFlow{++_lastTicket}] { onAnswer(error, flow); });
}

void DesktopReviewService::LaunchFlow(ReviewFlow, Action<ReviewError> onEnded) {
  ++launchCount;
  const auto end = [onEnded] { onEnded(ReviewError::NoError); };
  showsSheet ? SystemScreens::Ask("SimulatedReview", end) : AnswerLater(end);
}

}  // namespace velmora

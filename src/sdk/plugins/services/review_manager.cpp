/*
 * Fetches a review flow in Prepare and spends it in OpenReview, which needs the fetch to have
 * finished.
 */
#include "sdk/plugins/services/review_manager.h"

#include "framework/core/debug_util.h"

namespace velmora {

void GooglePlayReviewManager::Prepare() {
  reviewService->RequestFlow(Guard(this, [this](ReviewError error, ReviewFlow flow) {
    if (error != ReviewError::NoError) return DebugUtil::LogError("In App Review Prepare Error : {0}", EnumName(error));
    _playReviewInfo = flow;
  }));
}

void GooglePlayReviewManager::OpenReview() {
  // The flow is taken out before the launch, so even a failed launch needs another Prepare before
  // the next try.
  const auto flow = std::exchange(_playReviewInfo, std::nullopt);
  if (!flow) return DebugUtil::LogError("In App Review Launch Error : _playReviewInfo is null (没有拉到信息)!");
  reviewService->LaunchFlow(*flow, [](ReviewError error) {
    if (error != ReviewError::NoError) DebugUtil::LogError("In App Review Launch Error : {0}", EnumName(error));
  });
}

}  // namespace velmora

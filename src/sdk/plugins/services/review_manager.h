#pragma once

#include <optional>

#include "framework/core/manager.h"
#include "platform/phone/review_service.h"

namespace velmora {

// The store's own review sheet. A flow is prepared ahead of time, and serves one launch.
class GooglePlayReviewManager : public Manager<GooglePlayReviewManager> {
 public:
  void Prepare();
  void OpenReview();

 private:
  std::optional<ReviewFlow> _playReviewInfo;
};

}  // namespace velmora

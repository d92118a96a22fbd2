#pragma once

#include <memory>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(ReviewError, NoError, ErrorRequestingFlow, ErrorLaunchingFlow);

// The store's leave to show its review sheet once.
struct ReviewFlow {
  int ticket = 0;
};

class ReviewService : public std::enable_shared_from_this<ReviewService> {
 public:
  virtual void RequestFlow(Action<ReviewError, ReviewFlow> onAnswer) = 0;
  virtual void LaunchFlow(ReviewFlow flow, Action<ReviewError> onEnded) = 0;
};

// A simulated sheet, whose stars go nowhere. No flow is to be had offline.
class DesktopReviewService final : public ReviewService {
 public:
  void RequestFlow(Action<ReviewError, ReviewFlow> onAnswer) override;
  void LaunchFlow(ReviewFlow flow, Action<ReviewError> onEnded) override;

  bool showsSheet = true;
  int launchCount = 0;

 private:
  int _lastTicket = 0;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& reviewService = *new Port<ReviewService, DesktopReviewService>("ReviewService");

}  // namespace velmora

#pragma once

#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(AD_Type, Unknown, Interstitial, RewardVideo, CrossPromotion, Banner, OfferWall, Mrec, Count);
enum class AD_PlayingProgress { Idle, Playing, Rewarded };
enum class AD_Event_Type { Impression, Click };

// How a full-screen ad ended. Only a rewarded video can be closed early; Failed is one that never showed.
enum class AdResult { Completed, ClosedEarly, Failed };

// The name of a full-screen format in reports.
constexpr const char* ReportedName(AD_Type type) { return type == AD_Type::Interstitial ? "Interstitial" : "Rewarded"; }

}  // namespace velmora

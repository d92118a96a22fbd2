#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"

// What the framework needs from the layers above it.
namespace velmora {

namespace proto {
class Profile;
}
class UIWindow;
struct CouponData;

struct AppFlowPort {
  virtual ~AppFlowPort() = default;
  virtual bool IsInLoginScene() const { return false; }
  // Still loading: the login window is yet to come.
  virtual bool IsLoading() const { return false; }
  virtual void ClearClientInited() {}
  virtual void BackToLogin() {}
  virtual void ReleaseSDKManagerPack() {}
  // The pause that is about to come is the share sheet's.
  virtual void RegisterSharePause() {}
};
inline Port<AppFlowPort> appFlow{"AppFlow"};

// The window in which the player chooses between the local and the server's profile.
struct ChooseProgressPort {
  virtual ~ChooseProgressPort() = default;
  virtual void SetData(UIWindow& window, std::shared_ptr<const proto::Profile> serverProfile) {}
  virtual void SetIsOpenWindow(bool open) {}
};
inline Port<ChooseProgressPort> chooseProgress{"ChooseProgress"};

// The tile mode's A/B groups.
struct ABTestGroupsPort {
  enum class Group { ABtestGroup, PropAbtestGroup, LevelBarrierAbtestGroup, GamesTypeABTestGroup };

  virtual ~ABTestGroupsPort() = default;
  virtual void Set(Group group, int value) {}
};
inline Port<ABTestGroupsPort> abTestGroups{"ABTestGroups"};

struct ActivityListPort {
  virtual ~ActivityListPort() = default;
  virtual void RequestActivityInfosFromServer() {}
};
inline Port<ActivityListPort> activityList{"ActivityList"};

struct StoreReviewPort {
  virtual ~StoreReviewPort() = default;
  virtual void OpenReview() {}
};
inline Port<StoreReviewPort> storeReview{"StoreReview"};

struct CouponRewardsPort {
  virtual ~CouponRewardsPort() = default;
  // Adds the coupon's items to the wallet through the common reward window. False when that did not open.
  virtual bool Grant(const CouponData& coupon, Action<> onClosed) { return false; }
};
inline Port<CouponRewardsPort> couponRewards{"CouponRewards"};

// The current room, and the blur effect of the home window that shows it.
struct RoomBlurPort {
  virtual ~RoomBlurPort() = default;
  virtual int CurRoomId() const { return 0; }
  // Turns the blur on and has it write its next frame to the file, or hand it to SceneBlurManager::KeepPicture for that
  // file, then dispatch SaveBlurSuccess. Does nothing while there is no home window.
  virtual void SaveNextFrame(const std::filesystem::path& file) {}
  virtual void TurnBlurOff() {}
};
inline Port<RoomBlurPort> roomBlur{"RoomBlur"};

}  // namespace velmora

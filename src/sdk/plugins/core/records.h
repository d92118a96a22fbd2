#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "sdk/plugins/core/ad_types.h"
#include "sdk/plugins/core/constants.h"

namespace velmora::Nexlet {

// One loaded or requested ad, as it passes between a provider and the mediation.
class AdsUnitDefine {
 public:
  // Worked out once: it does not follow later changes of the parameter or the name.
  const std::string& GetKey() const;

  std::string pluginParam;
  std::string pluginName;
  std::string placement;
  std::string networkName;
  AD_Type type = AD_Type::Unknown;
  bool destroySelf = true;
  // The revenue that the provider announced with the load.
  double ecpmFloor = 0;
  int weight = 0;
  bool needReward = false;
  std::string adUnitIdentifier;
  std::string networkPlacement;
  std::string creativeIdentifier;
  std::string revenuePrecision;
  std::string dspName;
  std::string instanceId;

  // For an offer wall.
  Action<bool> showPreCallback;
  Action<bool> showPostCallback;
  int waitRequestMilliseconds = 0;

 private:
  mutable std::string _key;
};
using AdsUnitPtr = std::shared_ptr<AdsUnitDefine>;
using AdsUnits = std::vector<AdsUnitPtr>;

// As it is made, it stands for success.
struct SDKError {
  int err = Constants::kErrorSuccess;
  // The outside service's own code.
  int channelErrno = 0;
  std::string errmsg;

  bool Failed() const { return err != Constants::kErrorSuccess; }
  std::string ToString() const;
};

struct SDKPluginError {
  std::string pluginId;
  SDKError error;
};

struct PluginDefine {
  std::string pluginParam;
  std::string pluginName;
  std::string _pluginVersion;

  std::string ToString() const;
};

struct UserInfo {
  // From the fields of a native message, as far as they go. None when there are no fields.
  static std::optional<UserInfo> Decode(std::span<const std::string> fields, size_t startIndex);

  std::string userId;
  std::string userName;
  std::string userToken;
  std::string email;
  int status = Constants::kLoginStatusNotLogin;
  std::vector<int> userPermissions;
  std::string appleIdentityToken;
  std::string appleAuthorizationCode;
  // 0 for a classic login, 1 for a limited one.
  int facebookMode = 0;
};

struct ProductInfo {
  // None when too few fields are left.
  static std::optional<ProductInfo> Decode(std::span<const std::string> fields, size_t startIndex);
  static std::vector<ProductInfo> DecodeMany(std::span<const std::string> fields, size_t startIndex);
  std::vector<std::string> Encode() const;
  std::string ToString() const;

  std::string productId;
  std::string description;
  std::string title;
  std::string localePrice;
  int productType = Constants::kProductTypeConsume;
  int price = 0;
};

}  // namespace velmora::Nexlet

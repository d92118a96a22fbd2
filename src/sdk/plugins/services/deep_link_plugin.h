#pragma once

#include <string>
#include <string_view>

#include "framework/core/singleton.h"

namespace velmora::Nexlet {

// Passes on the query of each link that opens the game, and keeps it for the coupon that it may hold.
class DeepLinkPlugin : public Singleton<DeepLinkPlugin> {
 public:
  // Without its "?".
  static std::string QueryOf(std::string_view uri);

  void Init();

 private:
  void OnLinkActivated(const std::string& uri);
};

}  // namespace velmora::Nexlet

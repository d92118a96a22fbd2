#pragma once

#include <string>
#include <string_view>

#include "framework/core/singleton.h"

namespace velmora::Nexlet {

// Passes on the query of each link that opens the game, and keeps it for the coupon that it may hold.
class DeepLinkPlugin : public Singleton<DeepLinkPlugin> {
 public:
  // A link is anyone's bytes, but every message that carries it must be text: a byte that is not UTF-8 reads as U+FFFD.
  static std::string AsText(std::string_view link);
  // Without its "?", and as text.
  static std::string QueryOf(std::string_view uri);

  void Init();

 private:
  void OnLinkActivated(const std::string& link);
};

}  // namespace velmora::Nexlet

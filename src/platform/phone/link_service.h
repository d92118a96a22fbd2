#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"

namespace velmora {

// Tells of the links through which the app is opened.
class LinkService : public std::enable_shared_from_this<LinkService> {
 public:
  // It also hears of the link that started the app.
  virtual void SetListener(Action<const std::string& /*uri*/> listener) = 0;
};

// Its links come from the command line.
class DesktopLinkService final : public LinkService {
 public:
  void SetListener(Action<const std::string&> listener) override;
  void Open(std::string uri);

 private:
  void DeliverLater();

  Action<const std::string&> _listener;
  std::vector<std::string> _waiting;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& linkService = *new Port<LinkService, DesktopLinkService>("LinkService");

}  // namespace velmora

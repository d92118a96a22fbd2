#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "platform/outside_service.h"

namespace velmora {

class DesktopLinkService;

// Tells of the links through which the app is opened.
class LinkService : public OutsideService<LinkService, DesktopLinkService> {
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

}  // namespace velmora

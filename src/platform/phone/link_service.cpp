/*
 * Keeps links that arrive before there is a listener, then hands them over in order.
 */
#include "platform/phone/link_service.h"

#include "platform/desktop/system_screens.h"

namespace velmora {

void DesktopLinkService::SetListener(Action<const std::string&> listener) {
  _listener = std::move(listener);
  DeliverLater();
}

void DesktopLinkService::Open(std::string uri) {
  _waiting.push_back(std::move(uri));
  if (_listener) DeliverLater();
}

void DesktopLinkService::DeliverLater() {
  AnswerLater(Guard(this, [this] {
    // The list is emptied first, so a link opened by the listener waits for another delivery.
    for (const std::string& uri : std::exchange(_waiting, {})) _listener(uri);
  }));
}

}  // namespace velmora

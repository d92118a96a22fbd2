#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/wiring.h"
#include "engine/scene/component.h"

namespace velmora {

struct WebViewSettings {
  bool inlineMedia = false;
  bool autoplay = false;
  bool javaScript = false;
  bool forwardsConsole = false;
  bool systemInsets = true;
  bool dragging = true;
  bool resizable = true;
  bool backButton = true;
  bool zoom = true;
  Color background = Color::Bytes(255, 255, 255);
};

struct WebMessage {
  // The address of the page that posted it.
  std::string origin;
  std::string path;
  std::map<std::string, std::string> arguments = {};
};

// A browser's view over the game. It goes with its node.
class WebView : public Component {
 public:
  // In pixels.
  virtual void SetFrame(Vec2 size) {}
  virtual void Load(const std::string& url) = 0;
  virtual void SetShown(bool shown) = 0;
  virtual void Evaluate(const std::string& statement) = 0;

  Action<> pageFinished;
  Action<const std::string&> pageFailed;
  Action<const WebMessage&> messageReceived;
  // False keeps the view from loading the link.
  Callback<bool(const std::string&)> shouldLoadLink;
  // It is about to destroy itself.
  Action<> closing;
  Action<> orientationChanged;
};

class WebViews : public std::enable_shared_from_this<WebViews> {
 public:
  virtual Ref<WebView> AddTo(Node& node, const WebViewSettings& settings) = 0;
};

// Its views run no script and fetch nothing. They know an ad page's protocol instead: on `startAd` one shows the local
// page's heading, picture, text and video as a simulated ad, and posts the messages that such a page would.
class DesktopWebViews final : public WebViews {
 public:
  enum class Fault { None, FailsToLoad, ClosesItself, StaysSilent };

  Ref<WebView> AddTo(Node& node, const WebViewSettings& settings) override;

  Fault fault = Fault::None;
  Ref<WebView> latest;
  std::deque<std::string> statements;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& webViews = *new Port<WebViews, DesktopWebViews>("WebViews");

}  // namespace velmora

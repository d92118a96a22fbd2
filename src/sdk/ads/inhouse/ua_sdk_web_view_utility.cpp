/*
 * Shows an ad's local page in a web view and runs script statements in it. ShowWebView removes the
 * previous view, builds a new one, connects its callbacks to the caller's interface and loads the
 * file from the data folder. Links are checked before they load: a store link is stopped and
 * becomes a jump out of the page, and others load in the view. The current view is shared state
 * that Call and HideWebView work on, and both do nothing when there is none.
 */
#include "sdk/ads/inhouse/ua_sdk_web_view_utility.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/render/screen.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "platform/ads/web_view.h"
#include "platform/device.h"
#include "platform/phone/native_shell.h"
#include "sdk/ads/inhouse/ua_sdk_utility.h"
#include "sdk/plugins/core/native_bridge.h"

namespace velmora::UA::UaSdkWebViewUtility {
namespace {

constexpr char kMarketDetails[] = "market://details";
constexpr char kPlayStoreDetails[] = "https://play.google.com/store/apps/details";
constexpr char kAppStore[] = "https://apps.apple.com";
constexpr char kAppStoreApp[] = "itms-apps://apps.apple.com";

constexpr WebViewSettings kAdView{.inlineMedia = true,
                                  .autoplay = true,
                                  .javaScript = true,
                                  .forwardsConsole = true,
                                  .systemInsets = false,
                                  .dragging = false,
                                  .resizable = false,
                                  .backButton = false,
                                  .zoom = false,
                                  .background = Color::Bytes(0, 0, 0)};

Ref<WebView> currentWebView;
bool pauseCallbackAdded = false;

// Empty for a link that is not a store's.
Action<> StoreJumpFor(const std::string& link) {
  if constexpr (RunOSType::IsIOS) {
    if (!link.starts_with(kAppStore)) return {};
    // The itms-apps scheme leads to the App Store app instead of a web page. The link is captured
    // by value, as the jump runs later.
    return [link] { TarnwellNativeBridge::OpenAppStoreRate(Strings::Replace(link, kAppStore, kAppStoreApp)); };
  }
  // Wraps a jump so that the link is opened through the device when there is no jump function or
  // it returns false.
  const auto unlessOpenedBy = [link](bool (*jump)(const std::string&)) {
    return [link, jump] {
      if (!jump || !jump(link)) thisDevice->OpenUrl(link);
    };
  };
  if (link.starts_with(kMarketDetails)) return unlessOpenedBy(JumpToMarket);
  if (link.starts_with(kPlayStoreDetails)) return unlessOpenedBy(JumpToGooglePlay);
  if (link.starts_with("https://www.amazon.com/") || link.starts_with("http://www.amazon.com/"))
    return unlessOpenedBy(nullptr);
  return {};
}

bool ShouldLoadLink(const std::string& link) {
  const Action<> jump = StoreJumpFor(link);
  // The jump is queued, so the view gets its answer first; false then keeps the ad's page where it
  // is.
  if (jump) UaSdkUtility::EnqueueMainThreadTask(jump);
  return !jump;
}

void Connect(WebView& view, const std::string& url, const std::shared_ptr<IUaSdkWebViewEventCallback>& callback) {
  view.messageReceived = [url, callback](const WebMessage& message) {
    DebugUtil::Log("[UASdk] Message from WebView: {0}, {1}", message.path, message.arguments);
    // A message from any other page than the ad's own is passed on by its path alone, without its
    // arguments.
    message.origin == url ? callback->OnEvent(message.path, message.arguments) : callback->OnForeignEvent(message.path);
  };
  view.pageFinished = [callback] { callback->OnPageLoaded(); };
  view.pageFailed = [callback](const std::string& reason) {
    DebugUtil::LogError("[UASdk] WebView page failed: " + reason);
    HideWebView();
    callback->OnPageLost();
  };
  view.closing = [callback] {
    // Only the reference is dropped here; unlike HideWebView, this does not destroy the node.
    currentWebView = nullptr;
    callback->OnPageLost();
  };
}

}  // namespace

void ShowWebView(const std::string& path, std::shared_ptr<IUaSdkWebViewEventCallback> callback) {
  if (!std::exchange(pauseCallbackAdded, true))
    UaSdkUtility::AddApplicationPauseCallback(
        [](bool paused) { Call(fmt::format("OnApplicationPause({});", paused)); });
  // The old view must go before the new one takes its place in currentWebView, or nothing here
  // could reach it to hide it.
  HideWebView();

  const Ref<Node> node = Node::Create("[WebViewObject]");
  node->KeepAcrossScenes();
  const Ref<WebView> view = currentWebView = webViews->AddTo(*node, kAdView);
  // Used both for the load and as the origin that messages are compared with. If the two texts
  // differed, the ad's own messages would count as foreign.
  const std::string url = "file://" + (Files::DataFolder() / path).string();
  // Connected before the load, so that no early page event is missed. Without a callback the page
  // still shows, but nothing is reported and a failed page is not hidden.
  if (callback) Connect(*view, url, callback);
  view->shouldLoadLink = &ShouldLoadLink;
  view->orientationChanged = [view] { view->SetFrame(Screen::Size()); };
  view->SetFrame(Screen::Size());
  view->Load(url);
  view->SetShown(true);
  DebugUtil::Log("[UASdk] WebView size: {0}x{1}", Screen::Width(), Screen::Height());
}

void HideWebView() {
  // Cleared before the node is destroyed, so that code running during the destruction finds no
  // current view.
  const Ref<WebView> view = std::exchange(currentWebView, nullptr);
  if (!view) return;
  view->SetShown(false);
  DestroyNow(view->GetNode());
}

void Call(const std::string& statement) {
  if (currentWebView) currentWebView->Evaluate(statement);
}

// An exception counts as a jump that failed, which makes the store link fall back to the device's
// own way of opening it.
bool JumpToMarket(const std::string& url) try {
  return nativeShell->Call("openStorePage", {url}).AsBool();
} catch (const std::exception& error) {
  DebugUtil::LogError("JumpToGooglePlay failed: {0}", error);
  return false;
}

bool JumpToGooglePlay(const std::string& url) {
  if (Strings::Contains(url, kPlayStoreDetails))
    return JumpToMarket(Strings::Replace(url, kPlayStoreDetails, kMarketDetails));
  DebugUtil::Log("[UaSdk] Url is not Google Play: " + url);
  return false;
}

}  // namespace velmora::UA::UaSdkWebViewUtility

#pragma once

#include <map>
#include <memory>
#include <string>

namespace velmora::UA {

class IUaSdkWebViewEventCallback {
 public:
  virtual ~IUaSdkWebViewEventCallback() = default;

  // A message from the page that was asked for.
  virtual void OnEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) = 0;
  // One from any page that a link has led to.
  virtual void OnForeignEvent(const std::string& eventName) = 0;
  virtual void OnPageLoaded() = 0;
  // The page has failed or the view has closed itself. The view is gone.
  virtual void OnPageLost() = 0;
};

// The one full-screen web view in which in-house ads are shown. Store links are kept out of it.
namespace UaSdkWebViewUtility {

// Replaces any open view. The path starts at the data folder.
void ShowWebView(const std::string& path, std::shared_ptr<IUaSdkWebViewEventCallback> callback);
// These two do nothing without a view.
void HideWebView();
void Call(const std::string& statement);

// Whether the store's app has opened. The first takes its own scheme, the second its web address.
bool JumpToMarket(const std::string& url);
bool JumpToGooglePlay(const std::string& url);

}  // namespace UaSdkWebViewUtility
}  // namespace velmora::UA

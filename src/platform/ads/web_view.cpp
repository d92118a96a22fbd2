/*
 * Plays an ad page from a local file without a browser. Load remembers the address and later reads
 * the page, which ends in pageFinished, pageFailed or closing. The text read then is what a
 * startAd statement needs: its options are parsed as JSON, the page's heading, picture, text and
 * video go to an AdScreen, and that screen's callbacks are turned into the messages the owner
 * receives. Statements other than startAd and OnApplicationPause are noted and otherwise ignored.
 */
#include "platform/ads/web_view.h"

#include <charconv>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/data/json.h"
#include "platform/desktop/ad_screen.h"
#include "platform/desktop/system_screens.h"
#include "platform/keep_latest.h"

namespace velmora {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kStartCall = "startAd(";
constexpr std::string_view kPauseCall = "OnApplicationPause(";
// Nobody should sit through half a minute of a simulated ad.
constexpr float kLongestSeconds = 5;

// The trimmed text between the first opening and the next closing: "<h1> Play </h1>" gives "Play".
// Without the opening it is empty; without the closing, everything to the end of the text counts.
std::string Between(std::string_view text, std::string_view opening, std::string_view closing) {
  const size_t opened = text.find(opening);
  if (opened == text.npos) return {};
  text.remove_prefix(opened + opening.size());
  return std::string(Strings::Trim(text.substr(0, text.find(closing))));
}

AdPage ReadPage(std::string_view html) {
  AdPage page{.title = Between(html, "<h1>", "</h1>"),
              .art = Between(html, "<figure>", "</figure>"),
              .message = Between(html, "<p>", "</p>")};
  const std::string color = Between(html, R"(name="theme-color" content="#)", "\"");
  // A missing or unreadable color fails to parse and leaves the default background of AdPage.
  // "FF8000" gives 255, 128, 0.
  if (uint32_t rgb = 0; std::from_chars(color.data(), color.data() + color.size(), rgb, 16).ec == std::errc())
    page.background = Color::Bytes(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  return page;
}

// Null for anything but a clip that the engine can play.
VideoClipPtr ReadVideo(const std::filesystem::path& file) {
  try {
    return VideoClip::Decode({file.filename().string(), Files::Read(file)});
  } catch (const std::exception&) {
    return nullptr;
  }
}

class DesktopWebView final : public WebView {
 public:
  void Load(const std::string& url) override {
    _url = url;
    AnswerLater(Bind(this, &DesktopWebView::FinishLoading));
  }

  // Only hiding does anything, since startAd is what opens the screen. The screen goes on updating
  // while it fades, so `finished` is cleared first; otherwise a countdown that ran out during the
  // fade would still post a reward.
  void SetShown(bool shown) override {
    if (shown || !_screen) return;
    _screen->finished = nullptr;
    SystemScreens::Dismiss(std::exchange(_screen, nullptr)->GetNode());
  }

  void Evaluate(const std::string& statement) override {
    // Noted before any check, so that statements nothing acts on are kept too.
    KeepLatest(webViews.StandIn().statements, statement);
    if (statement.starts_with(kStartCall) && statement.ends_with(')') && fault != Fault::StaysSilent) {
      // Cuts off the call's name and the closing bracket: startAd({"duration":15}) leaves
      // {"duration":15}. Text that is not JSON starts nothing.
      const auto options =
          Json::TryParse(statement.substr(kStartCall.size(), statement.size() - kStartCall.size() - 1));
      if (options) StartAd(*options);
    } else if (statement.starts_with(kPauseCall) && _screen) {
      _screen->SetCountdownPaused(Strings::Contains(statement, "true"));
    }
  }

  using Fault = DesktopWebViews::Fault;
  Fault fault = Fault::None;

 private:
  void OnDestroy() override { SetShown(false); }

  std::filesystem::path PageFile() const { return _url.substr(kFileScheme.size()); }

  void FinishLoading() {
    const auto html = _url.starts_with(kFileScheme) ? Files::TryRead(PageFile()) : std::nullopt;
    if (!html || fault == Fault::FailsToLoad) return pageFailed("the page cannot be read");
    _html = *html;
    if (fault != Fault::ClosesItself) return pageFinished();
    // The owner hears of it while the node still exists, and gets neither pageFinished nor
    // pageFailed.
    closing();
    Destroy(GetNode());
  }

  void StartAd(const Json& options) {
    AdPage page = ReadPage(_html);
    if (const std::string video = options["videoUrl"].AsString(); !video.empty()) {
      // The video's name is taken relative to the folder of the page.
      page.video = ReadVideo(PageFile().parent_path() / video);
      if (!page.video) return pageFailed("the video cannot be played");
    }
    // A page is told nothing of its format but that an interstitial is the short one.
    const float duration = options["duration"].AsFloat();
    // A duration of 15 runs for 5 seconds as a rewarded ad; one of exactly 5 also runs for 5 but
    // is not rewarded.
    _screen = AdScreen::Open(std::min(duration, kLongestSeconds), /*rewarded=*/duration > kLongestSeconds);
    if (!_screen) return pageFailed("nothing can be shown");
    _screen->ShowPage(page);
    _screen->finished = Bind(this, &DesktopWebView::Post, "OnUASdkAdsRewarded");
    _screen->closed = Bind(this, &DesktopWebView::Post, "OnUASdkAdsClosed");
    _screen->clicked = Bind(this, &DesktopWebView::FollowLink);
    Post("OnUASdkAdsShown");
  }

  // The view stays on the ad even for a link that it is allowed to load.
  void FollowLink() {
    Post("OnUASdkAdsClicked");
    if (const std::string link = Between(_html, "<a href=\"", "\""); !link.empty()) shouldLoadLink(link);
  }

  void Post(const char* path) { messageReceived({.origin = _url, .path = path}); }

  std::string _url;
  std::string _html;
  Ref<AdScreen> _screen;
};

}  // namespace

// The settings have no effect here. The fault is copied into the view, so a later change to it
// reaches only views added afterwards.
Ref<WebView> DesktopWebViews::AddTo(Node& node, const WebViewSettings&) {
  const Ref<DesktopWebView> view = node.Add<DesktopWebView>();
  view->fault = fault;
  return latest = view;
}

}  // namespace velmora

/*
 * Plays an ad network on the desktop without fetching an ad. A unit goes from Empty through
 * Loading to Ready; a full-screen ad goes on to Showing and back to Empty, while a banner or
 * rectangle stays Ready as its screen comes and goes. Load and Show change the state at once and
 * leave the outcome to FinishLoad and Display, which run later through AnswerLater. The settings
 * fills, answers, displays and viewer decide which outcome is played.
 */
#include "platform/ads/ad_network.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/canvas/button.h"
#include "engine/data/json.h"
#include "engine/input/touch_hold.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "platform/desktop/ad_screen.h"
#include "platform/desktop/system_screens.h"
#include "platform/device.h"
#include "platform/keep_latest.h"

namespace velmora {
namespace {

constexpr float kLoadSeconds = 0.3f;
// The game retries at once, so a failure must take its time.
constexpr float kFailedLoadSeconds = 3;
constexpr float kRewardedSeconds = 5;
constexpr float kInterstitialSeconds = 3;
constexpr float kBannerPoints = 50;
constexpr float kScreenPoints = 384;
// Positions and widths come in points and the canvas takes twice as many units: a width of 320
// points becomes 640.
constexpr float kUnitsPerPoint = 2;

const char* NameOf(AdFormat format) {
  // The format's number is the index, so the names must stand in the order of AdFormat.
  constexpr const char* kNames[] = {"INTER", "REWARDED", "BANNER", "MREC"};
  return kNames[static_cast<size_t>(format)];
}

bool IsView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::Mrec; }

}  // namespace

void DesktopAdNetwork::Initialize(const std::string&) {
  WatchForResets();
  AnswerLater(Guard(this, [this] { initialized(); }));
}

void DesktopAdNetwork::WatchForResets() {
  // The exchange returns the old flag while setting it, so the handler is added once however often
  // this is called.
  if (std::exchange(_watchingResets, true)) return;
  Engine::Instance().wasReset += Bind(this, &DesktopAdNetwork::ForgetUnanswered);
}

// The network outlives a start of the game, but its answers wait on the engine's routines and its screens stand in the
// scene, and a reset of the engine takes both: a unit that was loading or showing is empty again, for the next start to
// load. A unit that had loaded stays loaded.
void DesktopAdNetwork::ForgetUnanswered() {
  for (auto& [id, unit] : _units) {
    if (unit.state == Unit::State::Loading || unit.state == Unit::State::Showing) unit.state = Unit::State::Empty;
    // SetViewShown takes a remaining screen to mean that the view already stands, so it has to be
    // cleared for the banner to open again.
    unit.screen = nullptr;
  }
}

void DesktopAdNetwork::SetLocalExtraParameter(const std::string& unit, const std::string& key,
                                              const std::string& value) {
  extraParameters[unit + "/" + key] = value;
}

void DesktopAdNetwork::WatchAdInfo(const std::string& receiverName, std::vector<std::string> units) {
  // A later call replaces both the receiver and its units; nothing is added to the earlier list.
  _watcher = receiverName;
  _watchedUnits = std::move(units);
}

void DesktopAdNetwork::TellWatcher(const char* method, const Unit& unit) const {
  if (std::ranges::count(_watchedUnits, unit.info.adUnitIdentifier) == 0) return;
  const Json record(Json::Object{{"ad_unit_id", unit.info.adUnitIdentifier},
                                 {"ad_unit_type", unit.info.adFormat},
                                 {"ecpm", unit.info.revenue},
                                 {"creative_id", unit.info.creativeIdentifier},
                                 {"network_name", unit.info.networkName}});
  SendToReceiver(_watcher, method, record.Dump());
}

void DesktopAdNetwork::Load(AdFormat format, const std::string& id) {
  WatchForResets();
  Unit& unit = _units[id];
  // A second call while the unit is loading, ready or showing is ignored and brings no event of
  // its own.
  if (unit.state != Unit::State::Empty) return;
  unit.format = format;
  unit.state = Unit::State::Loading;
  // This only chooses the wait. FinishLoad tests both conditions again, so a network lost during
  // the 0.3 seconds still fails the load.
  const bool promising = fills && thisDevice->IsOnline();
  AnswerLater(Bind(this, &DesktopAdNetwork::FinishLoad, id), promising ? kLoadSeconds : kFailedLoadSeconds);
}

void DesktopAdNetwork::FinishLoad(const std::string& id) {
  Unit& unit = _units[id];
  if (!fills || !thisDevice->IsOnline()) {
    // The unit is emptied before the event, so a handler may load it again at once.
    unit.state = Unit::State::Empty;
    EventsOf(unit.format).loadFailed(id, fills ? "no network" : "no fill");
    // Views retry by themselves. If the handler has already started a load, the unit is Loading
    // and this call does nothing.
    if (IsView(unit.format)) Load(unit.format, id);
    return;
  }
  unit.state = Unit::State::Ready;
  unit.campaign = _loadCount++;
  // The whole record is replaced, so a view's placement is carried over from the old one; a
  // full-screen ad gets its placement in Show. The creative numbers wrap round: a campaign number
  // equal to kCampaignCount is campaign-0 again.
  unit.info = {.adUnitIdentifier = id,
               .adFormat = NameOf(unit.format),
               .networkName = "Simulated",
               .networkPlacement = "desktop",
               .placement = IsView(unit.format) ? unit.info.placement : "",
               .creativeIdentifier = fmt::format("campaign-{}", unit.campaign % AdScreen::kCampaignCount),
               .revenue = revenue,
               .revenuePrecision = "exact"};
  TellWatcher("OnLoaded", unit);
  // The handler gets a copy, because it may call Show, which changes the unit's own record.
  EventsOf(unit.format).loaded(NetworkAdInfo(unit.info));
}

bool DesktopAdNetwork::IsReady(const std::string& id) const {
  // Looking up with find keeps a mere question from creating a unit.
  const auto found = _units.find(id);
  return found != _units.end() && found->second.state == Unit::State::Ready;
}

void DesktopAdNetwork::Dispose(const std::string& id) {
  if (!IsReady(id)) return;
  _units[id].state = Unit::State::Empty;
  ++disposedCount;
}

void DesktopAdNetwork::Show(const std::string& id, const std::string& placement) {
  if (!IsReady(id)) return;
  // The state changes before Display runs, so a second Show in between is turned away.
  _units[id].state = Unit::State::Showing;
  _units[id].info.placement = placement;
  // With answers off the unit stays Showing and no event follows, until a reset of the engine
  // empties it.
  if (answers) AnswerLater(Bind(this, &DesktopAdNetwork::Display, id));
}

void DesktopAdNetwork::Display(const std::string& id) {
  Unit& unit = _units[id];
  const bool rewarded = unit.format == AdFormat::Rewarded;
  const bool visible = viewer == Viewer::Person;
  const Ref<AdScreen> screen =
      displays && visible ? AdScreen::Open(rewarded ? kRewardedSeconds : kInterstitialSeconds, rewarded) : nullptr;
  // A missing screen is a failure only when a person should see the ad; the other viewers never
  // get one.
  if (!displays || (visible && !screen)) {
    unit.state = Unit::State::Empty;
    EventsOf(unit.format).displayFailed(NetworkAdInfo(unit.info));
    return;
  }

  KeepLatest(shown, unit.info.placement);
  // A phone runs no frames of an app that lies behind an ad.
  _gameTimeScale = Time::TimeScale();
  Time::SetTimeScale(0);
  Engine::Instance().SetPaused(true);
  ReportImpression(unit);
  if (screen) {
    unit.screen = screen->GetNode();
    screen->ShowCampaign(unit.campaign);
    screen->clicked = Bind(this, &DesktopAdNetwork::ReportClick, id);
    // The reward hangs on finished alone, so an ad closed before that pays nothing.
    screen->finished = Bind(this, &DesktopAdNetwork::Reward, id);
    screen->closed = Bind(this, &DesktopAdNetwork::Hide, id);
    return;
  }
  // The reward has to come before Hide, which empties the unit and would make Reward do nothing.
  if (viewer == Viewer::WatchesToTheEnd) Reward(id);
  AnswerLater(Bind(this, &DesktopAdNetwork::Hide, id));
}

void DesktopAdNetwork::ReportImpression(const Unit& unit) {
  TellWatcher("OnImpression", unit);
  EventsOf(unit.format).displayed(unit.info);
  EventsOf(unit.format).revenuePaid(unit.info);
}

void DesktopAdNetwork::ReportClick(const std::string& id) {
  const Unit& unit = _units[id];
  TellWatcher("OnClicked", unit);
  EventsOf(unit.format).clicked(unit.info);
  SystemScreens::Ask("SimulatedStorePage", {});
}

void DesktopAdNetwork::Reward(const std::string& id) {
  const Unit& unit = _units[id];
  // Both full-screen formats lead here, but only a rewarded ad that is still showing pays.
  if (unit.format == AdFormat::Rewarded && unit.state == Unit::State::Showing)
    EventsOf(unit.format).rewardReceived(unit.info);
}

void DesktopAdNetwork::Hide(const std::string& id) {
  Unit& unit = _units[id];
  // The unit is emptied and the game's time is running again before hidden is announced, so its
  // handler can load the next ad and finds the game unpaused.
  unit.state = Unit::State::Empty;
  SystemScreens::Dismiss(std::exchange(unit.screen, nullptr));
  Time::SetTimeScale(_gameTimeScale);
  Engine::Instance().SetPaused(false);
  EventsOf(unit.format).hidden(NetworkAdInfo(unit.info));
}

// Each format's layout stands where that format is asked for.
void DesktopAdNetwork::CreateView(AdFormat format, const std::string& id, Position) { Load(format, id); }

void DesktopAdNetwork::SetViewPlacement(const std::string& id, const std::string& placement) {
  _units[id].info.placement = placement;
}

void DesktopAdNetwork::SetViewShown(const std::string& id, bool show) {
  // A call before the view has loaded is not remembered and has to be made again once it is ready.
  if (!IsReady(id)) return;
  Unit& unit = _units[id];
  // Hiding leaves the unit Ready, so the view can be shown again without a new load.
  if (!show) return SystemScreens::Dismiss(std::exchange(unit.screen, nullptr));
  if (unit.screen) return;
  unit.screen = SystemScreens::Open(unit.format == AdFormat::Banner ? "SimulatedBanner" : "SimulatedRectangle");
  if (!unit.screen) return;
  unit.screen->Child<Button>("View")->onClick += Bind(this, &DesktopAdNetwork::ReportClick, id);
  // A banner lies beside the game's windows, and below a modal one for a finger.
  unit.screen->Add<TouchHold>()->whileModalShadeShows = true;
  // An impression is reported for each opening, so hiding and showing a view again counts twice.
  ReportImpression(unit);
}

void DesktopAdNetwork::MoveView(const std::string& id, Vec2 corner) {
  if (!IsReady(id) || !_units[id].screen) return;
  const Ref<RectTransform> view = _units[id].screen->Child("View")->GetRect();
  const Vec2 topLeft{0, 1};
  view->SetAnchorMin(topLeft);
  view->SetAnchorMax(topLeft);
  view->SetPivot(topLeft);
  // The corner is measured downwards from the top left, while the canvas counts upwards, hence the
  // sign: (10, 20) points becomes (20, -40) units.
  view->SetAnchoredPosition(Vec2(corner.x, -corner.y) * kUnitsPerPoint);
}

void DesktopAdNetwork::SetViewWidth(const std::string& id, float width) {
  if (!IsReady(id) || !_units[id].screen) return;
  const Ref<RectTransform> view = _units[id].screen->Child("View")->GetRect();
  // Only the width changes; the height is put back as it was.
  view->SetSizeDelta({width * kUnitsPerPoint, view->SizeDelta().y});
}

float DesktopAdNetwork::AdaptiveBannerHeight() const { return kBannerPoints; }

// The screen counts as 384 points wide whatever its size, so a width of 768 gives a density of 2.
float DesktopAdNetwork::ScreenDensity() const { return static_cast<float>(Screen::Width()) / kScreenPoints; }

}  // namespace velmora

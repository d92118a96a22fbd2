#include "drive/driver.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "account/consent/privacy.h"
#include "account/mail/mail_data_model.h"
#include "app/backhome/back_home_control.h"
#include "app/hubs.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "app/start/my_main.h"
#include "assets/downloads/download_manager.h"
#include "assets/version/version_manager.h"
#include "configs/global_config_manager.h"
#include "drive/node_search.h"
#include "engine/canvas/text.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/core/workers.h"
#include "engine/data/format.h"
#include "engine/data/preferences.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/render/bitmap.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/text/glyph_atlas.h"
#include "engine/timing/clock.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/services/ports.h"
#include "framework/settings/configuration_controller.h"
#include "framework/utils/time_utils.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "main/launch.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "network/api_manager.h"
#include "network/server_time.h"
#include "platform/ads/ad_network.h"
#include "platform/device.h"
#include "platform/store/desktop_store.h"
#include "server/local_server.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/windows/ui_manager.h"
#ifdef VELMORA_DEV
#include "debug/debug_tools.h"
#endif

namespace velmora {
namespace {

constexpr double kLongestExchangeSeconds = 30;
constexpr int kPressFrames = 3;

int FramesIn(double seconds) { return static_cast<int>(std::lround(seconds / Driver::kFrameSeconds)); }

Vec2 FlipY(Vec2 point) { return {point.x, Screen::Size().y - point.y}; }

// A restart on the same data folder carries on from where the clock stopped.
std::filesystem::path ClockFile() { return Files::DataFolder() / "driver-clock"; }

// The file holds the device's time, how far it stood ahead of the server's, and the device's start and how long it had
// been on: a restart of the game carries on in the same start of the device. A file without them begins a new one,
// named by the seed as the rest of the run is.
double StartClock(int64_t seed) {
  constexpr int kSecondsPerHour = 3600;
  ManualClock& clock = Clock::UseManual();
  const auto stopped = Files::TryRead(ClockFile());
  std::istringstream noted(stopped.value_or(""));
  int64_t deviceSeconds = 0;
  double deviceAhead = 0;
  std::string boot;
  int64_t uptimeMilliseconds = 0;
  noted >> deviceSeconds >> deviceAhead >> boot >> uptimeMilliseconds;
  const double ahead = stopped ? deviceSeconds + 1 - Clock::UnixSeconds() : seed % kSecondsPerHour;
  clock.SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(ahead));
  if (boot.empty()) {
    clock.SetUptime(fmt::format("drive-{}", seed), kSecondsPerHour);
  } else {
    clock.SetUptime(boot, static_cast<double>(uptimeMilliseconds) / 1000 + 1);
  }
  return deviceAhead;
}

void SetLanguage(DeviceInfo& info, std::string_view locale) {
  const size_t dash = locale.find('-');
  info.language = locale.substr(0, dash);
  if (dash != locale.npos) info.country = locale.substr(dash + 1);
}

struct FlatRoomBlur : RoomBlurPort {
  int CurRoomId() const override { return homeRoom->CurRoomId(); }
  void SaveNextFrame(const std::filesystem::path& file) override {
    Files::Write(file, Bitmap(2, 2, {240, 210, 170, 255}).EncodePng());
    EventDispatcher::Instance().DispatchEvent(EventEnum::SaveBlurSuccess);
  }
};

void MarkGuidesSeen() {
  auto& seen = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
  for (const auto& row : GlobalConfigManager::Instance().GetTableGuides()) seen.Set(row->guideId, row->guideId);
  // The golden tiles' guide pops once, on the first way home that finds their mission open.
  StorageManager::GetStorage<StorageM3Game>()->GoldenCollect().SetGoldenGuidePop(true);
}

// The server's mails would otherwise show on arrival, or wait for the first way home.
void PassOverMail() {
  MailDataModel& mail = MailDataModel::Instance();
  for (const auto& [id, unused] : mail.Mails())
    if (!mail.IsMailReaded(id)) mail.ReadMail(id, true);
  UIManager::Instance().CloseWindow(UINameConst::UIPopupMail);
}

// The sign-in pops once a day, on arrival or on the way home: it counts as shown today.
void PassOverSignIn() {
  UIManager::Instance().CloseWindow(UINameConst::UIPopupDailySign);
  StorageManager::GetStorage<StorageHome>()->DailySignData().SetPopupServerLocalSeconds(
      TimeUtils::ServerLocalSeconds());
}

}  // namespace

Driver::Driver(DriveOptions options) : _options(std::move(options)) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!_options.data.empty()) Files::SetDataFolder(_options.data);
  // As the program does, so that a drive on a folder where the game is open is refused before it reads anything.
  try {
    Files::HoldDataFolder();
  } catch (const FolderInUse& refused) {
    Log::Error("{}", refused.what());
    throw;
  }
  _deviceAheadSeconds = StartClock(_options.seed);
  Random::Seed(_options.seed);
  Screen::SetSize(_options.width, _options.height);

  const DesktopAdNetwork& found = adNetwork.StandIn();
  _putBackAdNetwork = [viewer = found.viewer, fills = found.fills, displays = found.displays] {
    DesktopAdNetwork& ads = adNetwork.StandIn();
    ads.viewer = viewer;
    ads.fills = fills;
    ads.displays = displays;
  };

  const DesktopStore& store = storeService.StandIn();
  _putBackStore = [answer = store.answer, failure = store.failure, startFailure = store.startFailure] {
    DesktopStore& simulated = storeService.StandIn();
    simulated.answer = answer;
    simulated.failure = failure;
    simulated.startFailure = startFailure;
  };

  _device = &ScriptedDevice::Use();
  SetLanguage(_device->info, _options.locale);
  SetOnline(!_options.offline);

  // The server answers with the secret of the configuration that the game will use.
  _versionFound = ConfigurationController::Instance().version;
  if (_options.tester) ConfigurationController::Instance().version = VersionStatus::DEBUG;
  if (_options.server && !_options.offline) {
    _server = std::make_unique<LocalServer>(
        LocalServer::Options{.dataFolder = Files::DataFolder() / "server", .record = _options.serverRemembers});
    _server->SetTime(ServerMilliseconds());
  }
}

Driver::~Driver() {
  Engine::Instance().Shutdown();
  // The game's routine manager went with its scene: routines started after this run on the engine's own, as before
  // the game was started, rather than in a manager that starts nothing.
  CoroutineManager::Withdraw();
  if (_gameRoomBlur) roomBlur.Set(std::move(*_gameRoomBlur));
  // A later start in the same process is a player's unless it asks for the tester's tools again.
  if (_options.tester) {
    ConfigurationController::Instance().version = _versionFound;
#ifdef VELMORA_DEV
    DebugTools::Disable();
#endif
  }
  Http::Reset();
  // The screen is the process's: what runs after this drive finds it as a new process does, not at this drive's size.
  Screen::Reset();
  // So is the device: what runs after a drive offline finds it on the network, as a new process does.
  ScriptedDevice::Use();
  // What the drive scripted of the ad network, such as every ad watched unseen, is its own too.
  _putBackAdNetwork();
  _putBackStore();
  // And the 3D mode's model and its star count, which set themselves up once: the count listened on this start's event
  // bus, so a later start would never pay a won level's stars, and its lobby's popups would wait for them without end.
  RcModel::Instance().Release();
  TMatchStarCurrencyModel::Instance().Release();
  EngineErrors::Contain("Noting the time", [this] { NoteTheTime(); });
}

void Driver::NoteTheTime() const {
  const Uptime uptime = Clock::SinceBoot();
  Files::Write(ClockFile(),
               fmt::format("{} {} {} {}", Clock::UnixSeconds(), _deviceAheadSeconds, uptime.boot, uptime.milliseconds));
}

int64_t Driver::ServerMilliseconds() const {
  return Clock::UnixMilliseconds() - static_cast<int64_t>(std::llround(_deviceAheadSeconds * 1000));
}

LaunchOptions Driver::AsLaunchOptions() const {
  // The port is reserved, so that nothing of this machine's answers by chance.
  constexpr std::string_view kNobody = "http://127.0.0.1:9";
  return {.server = _server ? _server->Url() : std::string(kNobody),
          .deepLink = _options.deepLink,
          .tester = _options.tester};
}

void Driver::Launch() {
  LaunchGame(AsLaunchOptions());
  if (!_options.blursRoom) {
    if (!_gameRoomBlur) _gameRoomBlur = roomBlur.Provider();
    roomBlur.Emplace<FlatRoomBlur>();
  }
}

void Driver::EnterLobby(bool withGuides) {
  constexpr double kSettleSeconds = 0.6;

  Preferences::SetInt(PrivacyModel::kConsentKey, 1);
  Launch();
  WaitUntil("loading to end", [] {
    // With nobody answering, a later start offers to go on offline.
    const auto notice = UIManager::Instance().GetOpenedWindowByPath<UIPopupNoticeController>(UINameConst::UINotice);
    if (notice) notice->OnClickCancelButton();
    return SceneFsm::Instance().GetCurrSceneType() == StatusType::Login;
  });
  if (!withGuides) MarkGuidesSeen();
  WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Home; });
  for (int frame = 0; frame < FramesIn(kSettleSeconds); ++frame) {
    if (!withGuides) {
      BackHomeControl::BreakPopQueue();
      PassOverMail();
      PassOverSignIn();
    }
    Step();
  }
}

void Driver::StartInterface() {
  PrepareGame(AsLaunchOptions());
  MyMain::LoadFirstScene().SkipScenes();
  const RoutineHandle exporting = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
  WaitUntil("the content to be exported", [&] { return !exporting; });
  LocaleConfigManager::Instance().LoadBakLocale();
  RunSteps(earlyTableSteps);
  RunSteps(loadConfigSteps);
  MyGame::InitManager();
  Step();
}

void Driver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    Http::WaitUntilIdle(kLongestExchangeSeconds);
    if (_server) _server->SetTime(ServerMilliseconds());
    if (_beforeEachFrame) _beforeEachFrame();
    const int64_t framesDrawn = Rendering::FramesDrawn();
    Engine::Instance().Step(kFrameSeconds);
    if (_options.draws) Rendering::DrawToTexture();
    // A frame that nothing drew does with the letters what a drawn one does: else each new letter's picture would wait
    // in memory for its page to be drawn, and the pages would never start afresh.
    if (Rendering::FramesDrawn() == framesDrawn) {
      GlyphAtlas& glyphs = GlyphAtlas::Instance();
      glyphs.EmptyIfCrowded();
      glyphs.HandOverUndrawn();
    }
    // A frame that drew pictures off the screen, such as a window's backdrop, and not the screen itself, ends here as
    // the window's would: else the device would keep every list of them from frame to frame.
    if (GpuDevice::IsOpen() && GpuDevice::Instance().DrewSinceFrameEnd()) GpuDevice::Instance().EndFrame();
    if (_afterEachFrame) _afterEachFrame();
    _stalls.AfterFrame(kFrameSeconds);
  }
}

void Driver::Wait(double seconds) { Step(FramesIn(seconds)); }

bool Driver::StepUntil(const std::function<bool()>& done, double patience) {
  for (int frames = FramesIn(patience); !done(); --frames) {
    if (frames <= 0) return false;
    Step();
  }
  return true;
}

void Driver::WaitUntil(std::string_view what, const std::function<bool()>& done, double patience) {
  if (!StepUntil(done, patience)) throw DriveError(fmt::format("waited {} s in vain for {}", patience, what));
}

void Driver::WaitForTheSave(double patience) {
  const StorageManager& storage = StorageManager::Instance();
  WaitUntil("the profile's save", [&] { return !storage.ChangedSinceSave(); }, patience);
  if (!Preferences::SaveNow()) throw DriveError("the saved profile could not be written");
}

Ref<Node> Driver::WaitFor(std::string_view path, double patience) {
  WaitUntil(path, [&] { return Sees(path); }, patience);
  return Find(path);
}

void Driver::WaitForGone(std::string_view path, double patience) {
  WaitUntil(fmt::format("{} to go", path), [&] { return !Sees(path); }, patience);
}

void Driver::Skip(double seconds) {
  Clock::Manual()->Advance(seconds);
  if (_server) {
    _server->SetTime(ServerMilliseconds());
    APIManager::Instance().HeartBeatWithCallback(nullptr);
  }
  Step(kPressFrames);
}

void Driver::MoveDeviceClock(double seconds) {
  Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(seconds));
  _deviceAheadSeconds += seconds;
  Step(kPressFrames);
}

void Driver::SetDeviceClock(DateTime utc) {
  MoveDeviceClock(static_cast<double>((utc - Clock::UtcNow()).Ticks()) / TimeSpan::kTicksPerSecond);
}

void Driver::Tap(std::string_view path, double patience) {
  TapFirstOf(path, [&] { return NodeSearch::Matching(path); }, patience);
}

void Driver::Tap(const Ref<Node>& target, double patience) {
  const auto itself = [&] {
    return target && NodeSearch::IsVisible(*target) ? std::vector{target} : std::vector<Ref<Node>>{};
  };
  TapFirstOf(target ? target->Path() : "a node that is gone", itself, patience);
}

void Driver::TapFirstOf(std::string_view what, const std::function<std::vector<Ref<Node>>()>& candidates,
                        double patience) {
  constexpr float kRestPixels = 2;
  std::string obstacle;
  std::optional<Vec2> point;

  const auto ready = [&] {
    const auto before = std::exchange(point, std::nullopt);
    obstacle.clear();
    for (const Ref<Node>& node : candidates()) {
      const Vec2 centre = NodeSearch::ScreenArea(*node).Center();
      std::string inTheWay = NodeSearch::Obstacle(*node, centre);
      if (inTheWay.empty()) {
        point = centre;
        obstacle = "it keeps moving";
        return before && glm::distance(*before, centre) < kRestPixels;
      }
      if (obstacle.empty()) obstacle = std::move(inTheWay);
    }
    if (obstacle.empty()) obstacle = "it is not visible";
    return false;
  };
  if (!StepUntil(ready, patience + kFrameSeconds)) throw DriveError(fmt::format("cannot tap {}: {}", what, obstacle));
  TapAt(FlipY(*point));
}

void Driver::TapAt(Vec2 pixel) {
  // A finger waits the moment until the window under it has appeared, as a player's eye does; a point held for longer,
  // as under a popup, is tapped all the same.
  constexpr double kLongestAppear = 1;
  StepUntil([&] { return !NodeSearch::HeldAt(FlipY(pixel)); }, kLongestAppear);
  Input::InjectPointerDown(FlipY(pixel));
  Step(kPressFrames);
  Input::InjectPointerUp(FlipY(pixel));
  Step();
}

void Driver::Drag(Vec2 fromPixel, Vec2 toPixel, double seconds) {
  Input::InjectPointerDown(FlipY(fromPixel));
  Step();
  const int frames = std::max(1, FramesIn(seconds));
  for (int frame = 1; frame <= frames; ++frame) {
    Input::InjectPointerMove(FlipY(glm::mix(fromPixel, toPixel, static_cast<float>(frame) / frames)));
    Step();
  }
  Input::InjectPointerUp(FlipY(toPixel));
  Step();
}

void Driver::Rub(Vec2 centrePixel, float span, int strokes, double seconds) {
  const int frames = std::max(2, FramesIn(seconds));
  const auto at = [&](int frame) {
    // A triangle wave: out to one side, across to the other and back, `strokes` times.
    const float phase = static_cast<float>(frame) / frames * static_cast<float>(std::max(strokes, 1));
    const float wave = 1 - 4 * std::abs(phase - std::floor(phase) - 0.5f);
    return centrePixel + Vec2(span * wave, 0);
  };
  Input::InjectPointerDown(FlipY(at(0)));
  Step();
  for (int frame = 1; frame <= frames; ++frame) {
    Input::InjectPointerMove(FlipY(at(frame)));
    Step();
  }
  Input::InjectPointerUp(FlipY(at(frames)));
  Step();
}

void Driver::Pinch(Vec2 centrePixel, float fromGap, float toGap, double seconds) {
  constexpr int kSecond = 1;
  const auto finger = [&](float gap, float side) { return FlipY(centrePixel + Vec2(side * gap / 2, 0)); };
  Input::InjectPointerDown(finger(fromGap, -1));
  Input::InjectPointerDown(finger(fromGap, 1), kSecond);
  Step();
  const int frames = std::max(1, FramesIn(seconds));
  for (int frame = 1; frame <= frames; ++frame) {
    const float gap = glm::mix(fromGap, toGap, static_cast<float>(frame) / frames);
    Input::InjectPointerMove(finger(gap, -1));
    Input::InjectPointerMove(finger(gap, 1), kSecond);
    Step();
  }
  Input::InjectPointerUp(finger(toGap, -1));
  Input::InjectPointerUp(finger(toGap, 1), kSecond);
  Step();
}

void Driver::Type(std::string_view text) {
  Input::InjectText(std::string(text));
  Step();
}

void Driver::Back() {
  Input::InjectKeyPress(Key::Escape);
  Step(kPressFrames);
}

void Driver::SetPaused(bool paused) {
  Engine::Instance().SetFocused(!paused);
  Engine::Instance().SetPaused(paused);
}

void Driver::SetOnline(bool online) {
  _device->reachability = online ? Reachability::LocalNetwork : Reachability::NotReachable;
}

Ref<Node> Driver::Find(std::string_view path) const {
  const auto matches = NodeSearch::Matching(path);
  return matches.empty() ? nullptr : matches.front();
}

bool Driver::CanTap(std::string_view path) const { return NodeSearch::FirstTappable({&path, 1}).has_value(); }

int AmountIn(std::string_view shown) {
  const std::optional<double> number = FormatArgument(shown).AsNumber();
  if (!number || *number != std::trunc(*number) || !std::in_range<int>(static_cast<int64_t>(*number)))
    throw DriveError(fmt::format("\"{}\" shows no whole amount", shown));
  return static_cast<int>(*number);
}

std::string Driver::TextOf(std::string_view path) const {
  const auto node = Find(path);
  const auto text = node ? node->GetInChildren<Text>() : nullptr;
  if (!text) throw DriveError(fmt::format("no text is visible at {}", path));
  return text->GetText();
}

Vec2 Driver::PixelOf(const Ref<Node>& node) const { return FlipY(NodeSearch::ScreenArea(*node).Center()); }

void Driver::Shot(const std::filesystem::path& file) {
  if (!Rendering::SaveScreenshot(file)) throw DriveError("cannot write " + file.string());
}

std::string Driver::Dump() const {
  std::string dump;
  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    int depth = 0;
    for (const Node* above = node->ParentPointer(); above; above = above->ParentPointer()) ++depth;
    const Rect area = NodeSearch::ScreenArea(*node);
    dump += fmt::format("{:{}}{} [{:.0f},{:.0f} {:.0f}x{:.0f}]", "", depth, node->Name(), area.x,
                        Screen::Size().y - area.y - area.height, area.width, area.height);
    if (const auto text = node->Get<Text>()) dump += fmt::format(" \"{}\"", text->GetText());
    dump += '\n';
  }
  return dump;
}

void Driver::Hold() {
  // A finished download is checked, and the remote config's reply parsed, on a thread of its own, which a fork would
  // lose while the game waits for it.
  WaitUntil("the network's answers", [] {
    return Http::WaitUntilIdle(0) && Http::Undelivered() == 0 &&
           !(DownloadManager::HasInstance() && DownloadManager::Instance().AnySettling()) &&
           !(ConfigHubManager::HasInstance() && ConfigHubManager::Instance().AnyParsing());
  });
  Http::Reset();
  if (_server) _server->Hold();
  const int helpers = Workers::Helpers();
  Workers::SetHelpers(0);
  Workers::SetHelpers(helpers);
  Preferences::Close();

  std::vector<std::string> others;
  std::error_code error;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (thread.path().filename() == std::to_string(gettid())) continue;
    const std::string name = Files::TryRead(thread.path() / "comm").value_or("");
    others.push_back(fmt::format("{} {}", thread.path().filename().string(), Strings::Trim(name)));
  }
  if (error || !others.empty())
    throw DriveError(fmt::format("threads that a fork would lose: {}", fmt::join(others, ", ")));
}

void Driver::Resume() {
  if (_server) _server->Resume();
}

LocalServer& Driver::Server() {
  if (!_server) throw DriveError("this run has no server");
  return *_server;
}

}  // namespace velmora

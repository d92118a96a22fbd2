#include "drive/monkey.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/guide/guide_sub_system.h"
#include "app/guide/tutorial_mask.h"
#include "assets/resources_manager.h"
#include "configs/rows/global_rows.h"
#include "drive/asmr_play.h"
#include "drive/held_counts.h"
#include "drive/node_search.h"
#include "drive/nothing_kept.h"
#include "drive/pictures_apart.h"
#include "drive/tile_play.h"
#include "drive/tm_play.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/selectable.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/input/event_system.h"
#include "engine/net/http_client.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/timing/time.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/guide_parts.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "platform/device.h"
#include "platform/store/desktop_store.h"
#include "server/local_server.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif

namespace velmora {
namespace {

// A minute of play at the driver's sixty frames a second. Jumps of the clock do not count.
constexpr int kLongestBlockFrames = 60 * 60;
// A guide that stays this long, while taps go where it points, holds the player: its target does not answer.
constexpr int kLongestGuideFrames = 3 * kLongestBlockFrames;
constexpr int kTapsWhereTheGuidePoints = 20;
constexpr size_t kMovesRemembered = 25;
constexpr int kMemoryReadings = 10;

constexpr int64_t kMegabyte = 1024 * 1024;
constexpr bool kSanitizersHeap = __has_feature(address_sanitizer);

Monkey::MemoryReading ReadMemory() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  // The kernel takes back file pages under pressure from any process; the anonymous pages are the program's own.
  std::ifstream status("/proc/self/status");
  int64_t anonymousKb = 0;
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("RssAnon:")) anonymousKb = std::atoll(line.c_str() + line.find(':') + 1);
  Monkey::MemoryReading reading{.resident = resident * sysconf(_SC_PAGESIZE) / kMegabyte,
                                .anonymous = anonymousKb * 1024 / kMegabyte,
                                .atlases = std::ssize(ResourcesManager::Instance().GetAllCachedAtlasName())};
#if __has_feature(address_sanitizer)
  // The sanitizer's allocator serves every block, small or large, and holds freed ones back for a while to catch a use
  // after the free: what it holds beyond the live blocks grows to its limit, whatever the game keeps.
  const auto live = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
  reading.smallBlocks = live / kMegabyte;
  reading.freeKept = (static_cast<int64_t>(__sanitizer_get_heap_size()) - live) / kMegabyte;
#else
  const struct mallinfo2 heap = mallinfo2();
  reading.smallBlocks = static_cast<int64_t>(heap.uordblks) / kMegabyte;
  reading.largeBlocks = static_cast<int64_t>(heap.hblkhd) / kMegabyte;
  reading.freeKept = static_cast<int64_t>(heap.fordblks) / kMegabyte;
#endif
  return reading;
}

template <class Field>
std::string Column(const std::vector<Monkey::MemoryReading>& readings, Field field) {
  std::vector<int64_t> values;
  for (const Monkey::MemoryReading& reading : readings) values.push_back(reading.*field);
  return fmt::format("{}", fmt::join(values, " "));
}

// Whatever would answer a finger on its middle.
std::vector<Ref<Node>> ReachableControls() {
  std::vector<Ref<Node>> controls = NodeSearch::AllVisible();
  std::erase_if(controls, [](const Ref<Node>& node) {
    const bool listens = node->Get<PointerClickHandler>() || node->Get<PointerDownHandler>();
    return !listens || !NodeSearch::Obstacle(*node, NodeSearch::ScreenArea(*node).Center()).empty();
  });
  return controls;
}

std::vector<Vec2> ReachableTiles() {
  std::vector<Vec2> tiles = FreeTilePixels();
  std::erase_if(tiles, [](Vec2 pixel) {
    const RaycastHit hit = EventSystem::Raycast({pixel.x, Screen::Size().y - pixel.y});
    return hit && hit.node->RectOrNull();
  });
  return tiles;
}

// Where nothing of the interface lies over a point of the screen, given as pixels from the top left.
bool OpenToTheScene(Vec2 pixel) {
  const RaycastHit hit = EventSystem::Raycast({pixel.x, Screen::Size().y - pixel.y});
  return !hit || !hit.node->RectOrNull();
}

// The 3D level's lying items while it is played, the best first, as a finger finds them through the interface.
std::vector<Vec2> ReachableItems() {
  std::vector<Vec2> pixels;
  if (!RcSystem::LevelCtl || !MatchStateSystemTM::HasInstance() || !MatchEnvSystemTM::HasInstance() ||
      !RcCoSystem::HasInstance() || !MatchEnvSystemTM::Instance().tMatchCamera) {
    return pixels;
  }
  const auto* state = MatchStateSystemTM::Instance().CurrentState();
  if (!state || state->Types() != TcStateTypes::Play || RcSystem::LevelCtl->LevelStateData().Stopping) return pixels;
  std::map<int, int> targets;
  for (const auto& [id, count] : tripleMatchScreens->HudTargets()) targets[id] += count;
  for (const Vec2 point : TMatchPlayer::TapPoints(targets)) pixels.push_back({point.x, Screen::Size().y - point.y});
  std::erase_if(pixels, [](Vec2 pixel) { return !OpenToTheScene(pixel); });
  return pixels;
}

// A guide's window on screen: its mask takes every tap but those on its targets.
struct ShownGuide {
  std::string id;
  Ref<Node> window;
  // Each target with the screen point, y up, that a finger aims at.
  std::vector<std::pair<Ref<Node>, Vec2>> targets;
  // A tap on the mask over a target ends the guide, or any tap on the mask does.
  bool endsOnMaskOverTarget = false;
  bool endsOnAnyTap = false;
};

std::optional<ShownGuide> GuideOnScreen() {
  if (GuideSubSystem::HasInstance() && UIManager::HasInstance()) {
    GuideSubSystem& guides = GuideSubSystem::Instance();
    const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIGuidePortrait);
    if (const auto& row = guides.Current(); row && window && window->OwnNode().ActiveInHierarchy()) {
      ShownGuide shown{.id = row->guideId, .window = &window->OwnNode()};
      shown.endsOnAnyTap = row->blockAll || row->targetTypes.empty();
      for (size_t i = 0; i < row->targetTypes.size(); ++i) {
        if (const Ref<Node> target = guides.GetTarget(*row, i))
          shown.targets.emplace_back(target, TutorialMask::ScreenPointOf(*row, *target));
      }
      return shown;
    }
  }
  if (MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().IsShowingGuide()) {
    const auto row = MatchGuideSubSystemTM::Instance().Current();
    const Ref<GuideView> view = GuideView::Get();
    ShownGuide shown{.id = row->GuideId, .window = &view->OwnNode()};
    shown.endsOnAnyTap = row->ClickToFinishType == 3 || !row->MaskEnable;
    shown.endsOnMaskOverTarget = row->ClickToFinishType == 2;
    for (const Ref<Node>& target : RcGuide::Targets(*row)) {
      if (target) shown.targets.emplace_back(target, RcGuide::ScreenCenterOf(*target));
    }
    return shown;
  }
  return std::nullopt;
}

// Whether a tap at that point, where a guide points, does anything: ends the guide on its mask, or reaches a control
// that lies over the target.
bool TapThereAnswers(const ShownGuide& guide, Vec2 point) {
  if (!EventSystem::IsDelivering()) return false;
  const RaycastHit hit = EventSystem::Raycast(point);
  if (!hit) return false;
  for (const Ref<Node>& handler :
       {EventSystem::HandlerOf<PointerClickHandler>(hit.node), EventSystem::HandlerOf<PointerDownHandler>(hit.node)}) {
    if (!handler) continue;
    if (handler->IsChildOf(guide.window.Get())) {
      if (guide.endsOnMaskOverTarget) return true;
      continue;
    }
    const Ref<Selectable> control = handler->Get<Selectable>();
    if (!control || control->IsInteractable()) return true;
  }
  return false;
}

// Empty when a finger can end the guide, else what keeps it from each target.
std::string WhyTheGuideHolds(const ShownGuide& guide) {
  if (guide.endsOnAnyTap) return {};
  std::vector<std::string> reasons;
  for (const auto& [target, point] : guide.targets) {
    if (!target->ActiveInHierarchy()) {
      reasons.push_back(target->Path() + " is hidden");
      continue;
    }
    std::string obstacle = NodeSearch::Obstacle(*target, point);
    if (obstacle.empty() || TapThereAnswers(guide, point)) return {};
    reasons.push_back(target->Path() + ": " + obstacle);
  }
  if (reasons.empty()) return "it points at nothing";
  return Strings::Join(reasons, "; ");
}

// The screws of the screw level that no panel covers, where its camera shows them, once the board is at rest.
std::vector<Vec2> ReachableScrews() {
  std::vector<Vec2> pixels;
  ScrewScripts::ScrewMatchGameManager* manager = ScrewScripts::ScrewMatchGameManager::Instance();
  ScrewScripts::ScrewMatchData* level = manager ? manager->InGameData() : nullptr;
  if (!level || level->CurGameState() != ScrewScripts::EGameState::InGame || !level->GameCamera() ||
      level->HasMovingScrew() || level->HasMovingScrewBox()) {
    return pixels;
  }
  for (const auto& [id, screw] : level->screws) {
    if (!screw->HoldScrewItem() || screw->ScrewPlaceType() != ScrewScripts::EScrewPlaceType::Panel ||
        !screw->IsUncovered()) {
      continue;
    }
    const Vec3 screen = level->GameCamera()->WorldToScreenPoint(screw->HoldScrewItem()->OwnNode().Position());
    const RaycastHit hit = EventSystem::Raycast({screen.x, screen.y});
    if (hit && hit.camera.Get() == level->GameCamera()) pixels.push_back({screen.x, Screen::Size().y - screen.y});
  }
  return pixels;
}

// Whether the first care level not yet finished has had the tile levels it waits for, as its lock in the lobby says.
bool ACareLevelIsOpen() {
  const ASMR::Model& model = ASMR::Model::Instance();
  for (const auto& row : model.GetLevels()) {
    const ASMR::LevelInfoPtr record = model.FindLevelStorage(row->Id);
    if (!record || !record->IsFinished()) return ASMR::Model::IsUnlocked(*row);
  }
  return false;
}

// Whether every control that a finger can reach is the running care level's own: no window lies over it.
bool OnlyTheCareLevelAnswers(const std::vector<Ref<Node>>& controls) {
  const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIASMRLevel);
  return window && std::ranges::all_of(
                       controls, [&](const Ref<Node>& control) { return control->IsChildOf(&window->OwnNode()); });
}

bool TheCreaturesAreCaredFor() {
  const ASMR::LevelInfoPtr last = ASMR::Model::Instance().FindLevelStorage(ASMR::Model::CREATURE_LEVELS);
  return last && last->IsFinished();
}

// The steps into each mode's play, the nearest to it first: the first one that a finger can reach is the next.
std::vector<std::string_view> WayInto(MonkeyMode mode) {
  switch (mode) {
    case MonkeyMode::Any: return {};
    case MonkeyMode::Tile: return {LobbyPaths::kPlay, LobbyPaths::kTileTab};
    case MonkeyMode::Screw: return {"SMMainGroup/BottomGroup/PlayButton", LobbyPaths::kScrewTab};
    case MonkeyMode::TripleMatch:
      return {"UILevelPreparation/Root/Root1/PlayButton", "UIMain/Root/LevelButton", LobbyPaths::kTripleMatchTab};
    // Between care levels it plays tile levels, which unlock the next one. Once the creatures are cared for, the
    // next care level is on the list beside them, fetched first where it is not on the device. The creatures' first
    // visit opens on their story, which it skips once it can.
    case MonkeyMode::Care: {
      std::vector<std::string_view> way{"UICreature/Viewport/Content/Button",
                                        "UICreature/Viewport/Content/DownloadButton",
                                        "UICreature/Root/Content/Creature/Button", "UICreature/SpineGroup/SkipButton"};
      if (TheCreaturesAreCaredFor()) way.push_back("UICreature/RightButton");
      // A tile win that opens the next care level leads home, where the care game is, rather than to the next tile
      // level.
      if (ACareLevelIsOpen()) {
        way.insert(way.end(), {"UIGameVictory/Root/ButtonsGroup/ContinueButton",
                               "UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton", LobbyPaths::kAsmr});
      }
      way.insert(way.end(), {LobbyPaths::kPlay, LobbyPaths::kTileTab});
      return way;
    }
  }
  return {};
}

// Controls that hand something over or take a payment, by their names: claim, collect, receive, buy, pay, price, get.
bool ClaimsOrBuys(const Node& control) {
  std::string name = control.Name();
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::string_view kWords[] = {"claim", "collect", "receive", "buy", "pay", "price", "get"};
  return std::ranges::any_of(kWords, [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

}  // namespace

int ScrewLevel() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

// Every care level counts, the creatures' and the list's after them.
int CareLevelsFinished() {
  int finished = 0;
  for (const ASMR::LevelInfoPtr& record : StorageManager::GetStorage<StorageM3Game>()->Asmr().LevelInfos()) {
    if (record->IsFinished()) ++finished;
  }
  return finished;
}

std::optional<MonkeyMode> MonkeyModeNamed(std::string_view name) {
  if (name == "any") return MonkeyMode::Any;
  if (name == "tile") return MonkeyMode::Tile;
  if (name == "screw") return MonkeyMode::Screw;
  if (name == "3d") return MonkeyMode::TripleMatch;
  if (name == "care") return MonkeyMode::Care;
  return std::nullopt;
}

std::optional<std::string> Monkey::Play(int frames) {
  _game.Launch();
  return PlayOn(frames - Time::FrameCount());
}

std::optional<std::string> Monkey::PlayOn(int frames) {
  _memoryAtTenths.clear();
  _lastFreeFrame = Time::FrameCount();
  const int64_t start = Time::FrameCount(), end = start + frames;
  const auto nextReading = [&] {
    return start + int64_t{frames} * (std::ssize(_memoryAtTenths) + 1) / kMemoryReadings;
  };
  const auto began = std::chrono::steady_clock::now();
  int64_t nextLogged = start + _memoryEvery;
  // What the device did in the last frame of each step, for the pictures compared after it.
  const bool listening = FrameNotes::Listening();
  if (_compareEvery > 0) FrameNotes::Listen(true);
  const int comparedBefore = _compared.frames;
  while (Time::FrameCount() < end) {
    Move();
    const int steps = _chance.Range(1, Rolls(10) ? 120 : 20);
    if (_compareEvery > 0) {
      // Each frame's notes are kept a while: what a frame apart shows may have been drawn into a kept picture by a
      // frame before it.
      const auto noteFrame = [&] {
        _framesNoted.emplace_back(Time::FrameCount(), FrameNotes::Take());
        while (std::ssize(_framesNoted) > kFramesNotedBeforeApart) _framesNoted.pop_front();
      };
      for (int step = 1; step < steps; ++step) {
        _game.Step();
        noteFrame();
      }
      const int64_t left = Rendering::FramesLeftAsTheyWere();
      _game.Step();
      _lastFrameNotes = FrameNotes::Take();
      _framesNoted.emplace_back(Time::FrameCount(), _lastFrameNotes);
      _lastFrameLeft = Rendering::FramesLeftAsTheyWere() > left;
    } else {
      _game.Step(steps);
    }
    while (std::ssize(_memoryAtTenths) < kMemoryReadings && Time::FrameCount() >= nextReading())
      _memoryAtTenths.push_back(ReadMemory());
    if (_memory && _memoryEvery > 0 && Time::FrameCount() >= nextLogged) {
      const MemoryReading reading = ReadMemory();
      const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
      *_memory << fmt::format(
                      "frame {} at {:.0f} s: resident {} MB, anonymous {} MB, small blocks {} MB, large blocks {} "
                      "MB, free kept {} MB, atlases {}; path so far {:016x}, purchases {} charged, {} booked",
                      Time::FrameCount(), seconds.count(), reading.resident, reading.anonymous, reading.smallBlocks,
                      reading.largeBlocks, reading.freeKept, reading.atlases, _pathDigest,
                      storeService.StandIn().SalesMade(), StorageManager::GetStorage<StorageCommon>()->RevenueCount())
               << "\n  held: " << CountHeld() << "\n  stored: " << CountStored() << std::endl;
      while (nextLogged <= Time::FrameCount()) nextLogged += _memoryEvery;
    }
    if (const auto fault = FindFault()) {
      FrameNotes::Listen(listening);
      return fmt::format("{} at frame {}, after:\n  {}", *fault, Time::FrameCount(),
                         Strings::Join({_lastMoves.begin(), _lastMoves.end()}, "\n  "));
    }
  }
  FrameNotes::Listen(listening);
  // A check that compared nothing has checked nothing: a run too short for it, or on a screen held throughout.
  if (_compareEvery > 0 && _compared.frames == comparedBefore)
    return fmt::format("no frame was compared with it drawn afresh, in {} frames played", Time::FrameCount() - start);
  return std::nullopt;
}

void Monkey::Move() {
  const auto controls = ReachableControls();
  // The pieces of whichever mode is being played: tiles, the 3D level's items or screws.
  std::vector<std::pair<Vec2, std::string_view>> tiles;
  for (const auto& [pieces, kind] : {std::pair{ReachableTiles(), "tile"}, std::pair{ReachableItems(), "item"},
                                     std::pair{ReachableScrews(), "screw"}}) {
    for (const Vec2 piece : pieces) tiles.emplace_back(piece, kind);
  }
  // A guide's mask answers every tap, but only a finger that can get to what the guide points at moves the game on.
  std::string guideHold;
  if (const auto guide = GuideOnScreen(); guide && !controls.empty()) {
    const bool allOnTheGuide = std::ranges::all_of(
        controls, [&](const Ref<Node>& control) { return control->IsChildOf(guide->window.Get()); });
    if (allOnTheGuide) {
      if (const std::string why = WhyTheGuideHolds(*guide); !why.empty()) guideHold = guide->id + " (" + why + ")";
    }
  }
  if ((!controls.empty() && guideHold.empty()) || !tiles.empty() || Http::InFlight() > 0)
    _lastFreeFrame = Time::FrameCount();
  _heldByGuide = guideHold;

  // A guide on screen is followed now and then, as a player does: a tap where it points.
  const auto guide = GuideOnScreen();
  if (!guide || guide->id != _guideShown) {
    _guideShown = guide ? guide->id : std::string();
    _guideShownSince = Time::FrameCount();
    _tapsWhereTheGuidePoints = 0;
  }
  if (guide && !guide->targets.empty() && Rolls(25)) {
    const Vec2 point = guide->targets[_chance.Range(0, static_cast<int>(guide->targets.size()))].second;
    ++_tapsWhereTheGuidePoints;
    Note(fmt::format("tap where {} points", guide->id));
    return _game.TapAt({point.x, Screen::Size().y - point.y});
  }

  // Mostly it plays well enough to get somewhere.
  if (!tiles.empty() && Rolls(92)) {
    const auto [piece, kind] = tiles[Rolls(85) ? 0 : _chance.Range(0, static_cast<int>(tiles.size()))];
    ++_piecesTaken[std::string(kind)];
    Track(fmt::format("piece {:.0f} {:.0f}", piece.x, piece.y));
    return _game.TapAt(piece);
  }
  // A care level waits for one gesture at a time: a tap, a drag of a tool, a rub or a pinch.
  if (const ASMR::ASMRLevel* level = ASMR::Model::Instance().RunningLevel(); level && Rolls(92)) {
    if (const std::string gesture = AnswerCareStep(_game); !gesture.empty()) {
      _lastFreeFrame = Time::FrameCount();
      ++_piecesTaken["care " + gesture];
      return Track("care " + gesture);
    }
    // Between its gestures the level shows what the last one did. Keeping to the care game, the monkey mostly watches
    // it to the next, as a player does, rather than tap the level's few buttons, one of which leaves it.
    if (_mode == MonkeyMode::Care && !level->LevelContext().IsFinishedAllStep() && OnlyTheCareLevelAnswers(controls) &&
        Rolls(80)) {
      return Track("watch the care level");
    }
  }
  if (tiles.empty() && _mode != MonkeyMode::Any && Rolls(60) && HeadForTheMode(controls)) return;
  if (!controls.empty() && Rolls(75)) return TapControl(controls);

  const int roll = _chance.Range(0, 100);
  if (roll < 50) {
    const Vec2 pixel = AnyPixel();
    Note(fmt::format("tap {:.0f} {:.0f}", pixel.x, pixel.y));
    _game.TapAt(pixel);
  } else if (roll < 68) {
    Note("drag");
    const Vec2 from = AnyPixel();
    _game.Drag(from, AnyPixel(), _chance.Range(0.05f, 0.5f));
  } else if (roll < 82) {
    Note("back");
    _game.Back();
  } else if (roll < 88) {
    Note("type");
    _game.Type(Rolls(50) ? "cat@example.com" : "<b>12%{ü");
  } else if (roll < 93) {
    Note("pause");
    _game.SetPaused(true);
    if (Rolls(50)) _game.Skip(_chance.Range(1, 3600));
    _game.SetPaused(false);
  } else if (roll < 96) {
    JumpTheClock();
  } else {
    SetOnline(!_game.Phone().IsOnline() || Rolls(50));
  }
}

// Offline, what reaches the server anyway takes effect, and its answer breaks off half-way.
void Monkey::SetOnline(bool online) {
  Note(online ? "online" : "offline");
  _game.SetOnline(online);
  if (!_game.HasServer()) return;
  if (online) {
    _game.Server().ClearScripts();
  } else {
    _game.Server().Expect("", {.cut = true, .times = INT_MAX});
  }
}

// Half the time just past the moment that an open activity ends or stops handing out its rewards, if the server lists
// one, else anywhere within two days; then, at a home, it may stay there a minute and a half.
void Monkey::JumpTheClock() {
  if (_setsTheDeviceClock && Rolls(50)) return SetTheDeviceClock();
  const std::vector<int64_t> ends = _game.HasServer() ? _game.Server().ActivityEnds() : std::vector<int64_t>{};
  if (!ends.empty() && Rolls(50)) {
    const int64_t end = ends[_chance.Range(0, static_cast<int>(std::min<size_t>(ends.size(), 4)))];
    const double seconds = static_cast<double>(end - _game.Server().Time()) / 1000 + _chance.Range(1, 300);
    Note(fmt::format("skip {:.0f} s, past an activity's end", seconds));
    _game.Skip(seconds);
  } else {
    Note("skip");
    _game.Skip(_chance.Range(1, 2 * 86400));
  }
  // Now and then the phone is left at the home for a while, as the activities that have started meanwhile come to it;
  // a monkey that keeps to a mode heads for its levels instead.
  constexpr double kStaySeconds = 90;
  if (_mode == MonkeyMode::Any && IsAtAHome() && Rolls(30)) {
    Note("stay at the home");
    _game.Wait(kStaySeconds);
    // The player's own pause, which touches nothing.
    _lastFreeFrame = Time::FrameCount();
  }
}

bool Monkey::HeadForTheMode(const std::vector<Ref<Node>>& controls) {
  // A path may name several controls, as the cells of a list: the first that a finger can reach is taken.
  for (const std::string_view path : WayInto(_mode)) {
    for (const Ref<Node>& step : NodeSearch::Matching(path)) {
      if (std::ranges::find(controls, step) == controls.end()) continue;
      Note("tap " + step->Path() + ", into the mode");
      _controlsTapped.insert(step->Path());
      _game.TapAt(_game.PixelOf(step));
      return true;
    }
  }
  return false;
}

void Monkey::TapControl(const std::vector<Ref<Node>>& controls) {
  std::vector<Ref<Node>> claimsOrBuys;
  if (Rolls(30))
    std::ranges::copy_if(controls, std::back_inserter(claimsOrBuys),
                         [](const Ref<Node>& control) { return ClaimsOrBuys(*control); });
  const auto& choice = claimsOrBuys.empty() ? controls : claimsOrBuys;
  const Ref<Node> control = choice[_chance.Range(0, static_cast<int>(choice.size()))];
  const Vec2 pixel = _game.PixelOf(control);
  Note("tap " + control->Path());
  _controlsTapped.insert(control->Path());
  for (int taps = Rolls(10) ? 2 : 1; taps > 0; --taps) _game.TapAt(pixel);
}

Vec2 Monkey::AnyPixel() {
  const float x = _chance.Range(0.f, Screen::Size().x);
  return {x, _chance.Range(0.f, Screen::Size().y)};
}

void Monkey::Note(std::string move) {
  Track(move);
  _lastMoves.push_back(fmt::format("{}: {}", Time::FrameCount(), move));
  if (_lastMoves.size() > kMovesRemembered) _lastMoves.pop_front();
}

void Monkey::Track(std::string_view move) {
  // FNV-1a over the frame and the move.
  constexpr uint64_t kPrime = 0x100000001b3;
  const std::string line = fmt::format("{}: {}", Time::FrameCount(), move);
  if (_pathDigest == 0) _pathDigest = 0xcbf29ce484222325;
  for (const unsigned char byte : line) _pathDigest = (_pathDigest ^ byte) * kPrime;
  if (_moves) *_moves << line << '\n';
}

std::optional<std::string> Monkey::FindFault() {
  if (const auto errors = EngineErrors::Take(); !errors.empty()) return "engine error: " + errors.front();
  // A held screen draws nothing to compare.
  if (_compareEvery > 0 && Time::FrameCount() >= _nextComparison && !Rendering::ScreenHeld()) {
    _nextComparison = Time::FrameCount() + _compareEvery;
    if (auto apart = ComparePictures()) return apart;
  }
  if (Time::FrameCount() - _lastFreeFrame > kLongestBlockFrames && !_heldByGuide.empty())
    return "only the guide could be touched for a minute: " + _heldByGuide;
  if (!_guideShown.empty() && Time::FrameCount() - _guideShownSince > kLongestGuideFrames &&
      _tapsWhereTheGuidePoints >= kTapsWhereTheGuidePoints) {
    return fmt::format("the guide {} stayed for three minutes of play, through {} taps where it points", _guideShown,
                       _tapsWhereTheGuidePoints);
  }
  if (Time::FrameCount() - _lastFreeFrame > kLongestBlockFrames) {
    // What lies over the controls that would take a finger.
    std::set<std::string> covers;
    for (const Ref<Node>& node : NodeSearch::AllVisible()) {
      if (!node->Get<PointerClickHandler>() && !node->Get<PointerDownHandler>()) continue;
      if (const std::string over = NodeSearch::Obstacle(*node, NodeSearch::ScreenArea(*node).Center()); !over.empty())
        covers.insert(over);
    }
    return "nothing could be touched for a minute" +
           (covers.empty() ? std::string() : fmt::format(" (the controls lie under {})", fmt::join(covers, ", ")));
  }
  if (auto outOfBounds = _countsAndWaits.Check(_game)) return outOfBounds;
  if (auto missing = _listedRuns.Check(_game)) return missing;
  using enum ResourceId;
  for (const ResourceId id : {Coin,
                              Key,
                              Energy,
                              Back,
                              SuperBack,
                              Shuffle,
                              AddSeat,
                              SMCoin,
                              SMKey,
                              SMEnergy,
                              AddEmptyHole,
                              Hammer,
                              AddCanPlaceScrewBox,
                              TMCash,
                              TMTicket,
                              TMStar,
                              Magnet,
                              Broom,
                              Windmill,
                              Frozen,
                              Lighting,
                              Clock}) {
    if (UserData::Instance().GetRes(id) < 0) return fmt::format("the balance of {} is negative", EnumName(id));
  }
  return std::nullopt;
}

std::optional<std::string> Monkey::ComparePictures() {
  // The frame as the driver drew it, with what the device kept, left as it was or drawn only where it changed; then
  // the same drawn whole with nothing kept.
  const Bitmap kept = Rendering::Screenshot();
  const std::vector<std::string> notes = std::move(_lastFrameNotes);
  FrameNotes::Take();
  const Bitmap fresh = [] {
    const NothingKept whole;
    return Rendering::Screenshot();
  }();
  FrameNotes::Take();

  ++_compared.frames;
  const auto noted = [&](std::string_view note) { return std::ranges::find(notes, note) != notes.end(); };
  if (noted("layer shown")) ++_compared.withLayer;
  if (noted("lit things shown from the kept picture")) ++_compared.withKeptSolids;
  if (_lastFrameLeft) ++_compared.leftAsItWas;
  if (std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("drawn within"); }))
    ++_compared.inPart;
  if (std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("ground"); }))
    ++_compared.overGround;
  if (std::ranges::any_of(
          notes, [](const std::string& note) { return note.ends_with("from a shape that hides all beneath"); }))
    ++_compared.fromHiding;
  if (noted("sampled from plain copies")) ++_compared.fromPlainCopies;
  std::optional<std::string> apart = FrameApart(kept, fresh);
  if (!apart) {
    ++_compared.alikeToTheBit;
    return std::nullopt;
  }
  if (!_pictures.empty()) {
    kept.Save(_pictures + "-kept.png");
    fresh.Save(_pictures + "-fresh.png");
  }
  std::string before;
  for (const auto& [frame, noted] : _framesNoted) {
    before += fmt::format("\n  frame {}: {}", frame, noted.empty() ? "nothing noted" : Strings::Join(noted, ", "));
  }
  return fmt::format("{} ({}); the frames before it drew:{}", *apart,
                     notes.empty() ? "nothing noted" : Strings::Join(notes, ", "), before);
}

std::optional<std::string> FrameApart(const Bitmap& kept, const Bitmap& fresh) {
  std::vector<PixelApart> apart = PixelsApart(kept, fresh);
  if (apart.empty()) return std::nullopt;
  return "the frame drawn with what the device kept is apart from it drawn afresh: " + DescribeApart(std::move(apart));
}

std::string Monkey::Summary() const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto& tenths = _memoryAtTenths;
  std::vector<std::string> pieces;
  for (const auto& [kind, count] : _piecesTaken) pieces.push_back(fmt::format("{} {}", count, kind));
  std::string summary = fmt::format(
      "{} frames, {} different controls, level {}, path {:016x}, at most {} MB, {} MB after each tenth\n"
      "  pieces taken: {}; screw levels won {}, the 3D level {}, care levels finished {}\n"
      "  purchases: {} charged by the store, {} booked by the game\n",
      Time::FrameCount(), _controlsTapped.size(), LevelGroupSystem::Instance().GetCurLevelCountIdx(), _pathDigest,
      usage.ru_maxrss / 1024, Column(tenths, &MemoryReading::resident),
      pieces.empty() ? "none" : Strings::Join(pieces, ", "), ScrewLevel(), RcModel::Instance().GetMainLevel(),
      CareLevelsFinished(), storeService.StandIn().SalesMade(),
      StorageManager::GetStorage<StorageCommon>()->RevenueCount());
  if (!tenths.empty()) {
    summary += kSanitizersHeap
                   ? fmt::format(
                         "  of which the heap's live blocks {} MB, and the sanitizer's allocator held {} MB "
                         "more, freed or held back\n",
                         Column(tenths, &MemoryReading::smallBlocks), Column(tenths, &MemoryReading::freeKept))
                   : fmt::format(
                         "  of which the heap's small blocks {} MB and large blocks (mostly the driver's "
                         "pictures) {} MB\n",
                         Column(tenths, &MemoryReading::smallBlocks), Column(tenths, &MemoryReading::largeBlocks));
  }
  if (_compareEvery > 0) {
    summary += fmt::format(
        "  frames drawn again with nothing kept: {}, {} alike to the bit; {} of them "
        "showed a kept layer, {} lit things from the kept picture, {} were left as the frame before, {} drawn only "
        "where they changed, {} over the kept picture of what stood still beneath, {} of it drawn from a shape that "
        "hides all beneath, {} sampled pictures in blocks from their plain copies\n",
        _compared.frames, _compared.alikeToTheBit, _compared.withLayer, _compared.withKeptSolids, _compared.leftAsItWas,
        _compared.inPart, _compared.overGround, _compared.fromHiding, _compared.fromPlainCopies);
  }
  return summary + fmt::format("  atlases held after each tenth: {}; at the end: {}",
                               Column(tenths, &MemoryReading::atlases),
                               fmt::join(ResourcesManager::Instance().GetAllCachedAtlasName(), " "));
}

}  // namespace velmora

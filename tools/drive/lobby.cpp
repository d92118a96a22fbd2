#include "drive/lobby.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenes/scene_fsm.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/guides.h"
#include "drive/node_search.h"
#include "drive/tile_play.h"
#include "economy/rewards/chest_windows.h"
#include "economy/wallet/user_data.h"
#include "engine/render/screen.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/rooms/room_manager.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/core/activities/activity_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kPlay = "MainGroup/Play";
constexpr auto kBackFromRoom = "BcakTileHomeBtn/Button";
constexpr auto kBoxButton = "CommonGetRewardBox/Root/ButtonGroup/GetButton";

// The buttons that a player answers the lobby's windows with, first come first served.
constexpr std::string_view kAnswers[] = {
    "UIPopupMail/ReplayButton",
    "CommonGetReward/Button",
    // The golden tiles' reward, once their goal is reached.
    "GoldCollection/ButtonStart",
    // An interstitial, once its close button shows.
    "SimulatedAd/ButtonClose",
    // A basket claimed as its window opened it, and a ladder's box shown as the marker passed it.
    "UIMushroomRewards/e_ClainBtn",
    "e_CollectBtn",
    // The steps of an activity's first-visit guide.
    "e_GuideBtn",
    // Any other offer or request is turned down.
    "ButtonClose",
    "CloseButton",
    // The activities' own windows.
    "e_CloseButton",
    "e_CloseBtn",
    "CloseBtn",
    "e_Close",
    // The first help of an activity.
    "UICollectionRoomHelp/Button",
};

// A button of a window that a tap would reach now, of the first path in their order that names one, from the matches
// of one look over the scene. An entry on the lobby's side bars is no window, though it may carry a button of the
// same name: a contest's entry shows "e_CollectBtn" for all of its reward time.
Ref<Node> WindowsButton(std::span<const std::vector<Ref<Node>>> matchesOfEach) {
  for (const std::vector<Ref<Node>>& matches : matchesOfEach) {
    for (const Ref<Node>& node : matches) {
      if (node->GetInParent<Aux_ItemBase>(true)) continue;
      if (NodeSearch::Reachable(*node)) return node;
    }
  }
  return nullptr;
}

// Taps the button, the answer to the window on top, if there is one.
bool AnswerWith(Driver& game, const Ref<Node>& button) {
  if (!button) return false;
  try {
    game.Tap(button);
  } catch (const DriveError&) {
    // A window that closes by itself, as an ad does, may go first, and a guide that opens over the window as the
    // finger comes down takes the tap: the caller follows it.
    if (button && NodeSearch::IsVisible(*button) && !SeesGuide(game)) throw;
  }
  return true;
}

// Taps the answer to the window on top, if it is one of those.
bool AnswerWindow(Driver& game) { return AnswerWith(game, WindowsButton(NodeSearch::MatchingEach(kAnswers))); }

bool AnyReachable(const std::vector<Ref<Node>>& matches) {
  return std::ranges::any_of(matches, [](const Ref<Node>& node) { return NodeSearch::Reachable(*node); });
}

// What the wait for a free lobby asks of each frame, from one look over the scene rather than one for each question:
// the wait lasts hundreds of frames.
class LobbyLook {
 public:
  LobbyLook() : _found(NodeSearch::MatchingEach(Paths())) {}

  // A track's box that stands open with its button in reach.
  bool BoxToClaim() const {
    if (_found[kBox].empty()) return false;
    const auto opened = _found[kBox].front()->Get<CommonGetRewardBoxController>();
    return opened && !opened->IsPlayingAni() && AnyReachable(_found[kBoxTap]);
  }
  Ref<Node> WindowsButton() const { return velmora::WindowsButton(std::span(_found).subspan(kAnswersFrom)); }
  // In the lobby or in the room, with nothing in the way.
  bool LobbyIsFree() const {
    return SceneFsm::Instance().IsInHome() && UIRoot::Instance().EnableEventSystem() &&
           (AnyReachable(_found[kPlayTap]) || AnyReachable(_found[kBackTap]));
  }
  bool CanPlay() const { return AnyReachable(_found[kPlayTap]); }

 private:
  enum : size_t { kBox, kBoxTap, kPlayTap, kBackTap, kAnswersFrom };

  static std::span<const std::string_view> Paths() {
    static const std::vector<std::string_view> kPaths = [] {
      std::vector<std::string_view> paths = {"CommonGetRewardBox", kBoxButton, kPlay, kBackFromRoom};
      paths.insert(paths.end(), std::begin(kAnswers), std::end(kAnswers));
      return paths;
    }();
    return kPaths;
  }

  std::vector<std::vector<Ref<Node>>> _found;
};

bool IsInLevel() { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; }

// The keys that buy the shown room's pieces: a collect room has a kind of its own.
int Keys() {
  RoomManager& rooms = RoomManager::Instance();
  return rooms.IsCollectRoomCur() ? rooms.GetCurCollectRoomRes() : UserData::Instance().GetRes(ResourceId::Key);
}

}  // namespace

void PassPopups(Driver& game) {
  constexpr double kQuietSeconds = 2;
  constexpr double kPatience = 60;

  double quiet = 0;
  for (double waited = 0; quiet < kQuietSeconds; waited += Driver::kFrameSeconds) {
    if (waited > kPatience) throw DriveError("the lobby is never free:\n" + game.Dump());
    if (SeesGuide(game)) return;
    const LobbyLook look;
    // A track's box that a win has filled may open on the way home rather than over the victory: it is claimed once
    // it stands open, and a window that comes above it is answered first.
    if (look.BoxToClaim()) {
      game.Tap(kBoxButton);
      quiet = 0;
      continue;
    }
    if (AnswerWith(game, look.WindowsButton())) {
      quiet = 0;
      continue;
    }
    quiet = look.LobbyIsFree() ? quiet + Driver::kFrameSeconds : 0;
    if (quiet >= kQuietSeconds && !look.CanPlay()) {
      game.Tap(kBackFromRoom);
      quiet = 0;
    }
    game.Step();
  }
}

void CloseWindowsBut(Driver& game, std::string_view kept) {
  for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
    const std::string name = window->WindowName().substr(window->WindowName().rfind('/') + 1);
    if (name == "UIHomeMain" || name == "UIGameMain" || name == kept) continue;
    std::vector<std::string> closes;
    for (const char* close : {"/e_GuideBtn", "/e_ClainBtn", "/CloseButton", "/ButtonClose", "/e_CloseButton",
                              "/e_CloseBtn", "/CloseBtn", "/e_Close", "/e_CollectBtn", "/Button"})
      closes.push_back(name + close);
    const std::vector<std::string_view> paths(closes.begin(), closes.end());
    if (const std::optional<size_t> close = NodeSearch::FirstTappable(paths)) game.Tap(closes[*close]);
  }
}

bool PopsUp(Driver& game, const std::string& window, double patience) {
  return game.StepUntil([&] { return game.Sees(window) || (CloseWindowsBut(game, window), false); }, patience);
}

void PlayNextLevel(Driver& game) {
  if (!game.CanTap(kPlay)) game.Tap(kBackFromRoom);
  game.Tap(kPlay, Driver::kPatience);
  // The last level's result stays until the next one has been dealt.
  game.WaitUntil("the level", [&] {
    return IsInLevel() && !LevelDataModel::Instance().IsGameOver && (SeesGuide(game) || !FreeTilePixels().empty());
  });
}

namespace {

// A point of the node that a finger reaches, in pixels from the top: its middle, or failing that a point above or below
// it, as where a bar's arrow lies over the middle of the entry that the bar has brought to its edge.
std::optional<Vec2> ReachedPoint(Node& node) {
  const Rect area = NodeSearch::ScreenArea(node);
  for (const float share : {0.5f, 0.2f, 0.8f, 0.1f, 0.9f}) {
    const Vec2 point{area.x + area.width / 2, area.y + area.height * share};
    if (NodeSearch::Reaches(node, point)) return Vec2{point.x, Screen::Size().y - point.y};
  }
  return std::nullopt;
}

}  // namespace

void TapSideEntry(Driver& game, std::string_view entry) {
  constexpr double kScrollSeconds = 0.6;
  constexpr int kMostScrolls = 8;
  // Each bar has an arrow of its own.
  const Ref<Node> found = game.WaitFor(entry, Driver::kPatience);
  const bool onTheRight = game.PixelOf(found).x > Screen::Size().x / 2;
  const std::string bar = onTheRight ? "RightGroup/RightScrollView" : "LeftGroup/LeftScrollView";
  const std::string down = bar + "/Arrow/RightGroupToBottomButton", up = bar + "/Arrow/RightGroupToTopButton";
  // A bar scrolled down for an entry further on has left the earlier ones above its top arrow, or under it.
  const auto above = [&] {
    if (!game.CanTap(up)) return false;
    const Ref<Node> arrow = game.Find(up);
    return game.PixelOf(found).y < game.PixelOf(arrow).y + NodeSearch::ScreenArea(*arrow).height / 2;
  };
  // The bar may still be sliding in.
  game.WaitUntil("the entry, or the arrow that scrolls to it",
                 [&] { return ReachedPoint(*found) || game.CanTap(down) || above(); });
  std::optional<bool> wasAbove;
  bool drags = false;
  for (int scrolls = 0; !ReachedPoint(*found) && scrolls < kMostScrolls; ++scrolls) {
    const bool upwards = above();
    drags = drags || (wasAbove && *wasAbove != upwards);
    if (drags) {
      // The arrows go to the bar's ends, and one entry in the middle of a long bar was passed: a finger drags the
      // bar to bring it in, from the middle of the bar's view, no further than the view reaches.
      const Ref<Node> view = game.Find(bar);
      const Vec2 middle = game.PixelOf(view), at = game.PixelOf(found);
      const float reach = NodeSearch::ScreenArea(*view).height * 0.4f;
      const float by = std::clamp(middle.y - at.y, -reach, reach);
      game.Drag({middle.x, middle.y - by / 2}, {middle.x, middle.y + by / 2});
    } else if (upwards || game.CanTap(down)) {
      game.Tap(upwards ? up : down);
      wasAbove = upwards;
    }
    game.Wait(kScrollSeconds);
  }
  if (const std::optional<Vec2> point = ReachedPoint(*found); point && !game.CanTap(entry)) {
    game.TapAt(*point);
  } else {
    game.Tap(entry);
  }
}

void GoHomeAfterVictory(Driver& game, const std::function<void()>& atContinue) {
  constexpr auto kContinue = "UIGameVictory/ContinueButton";
  game.WaitUntil("the victory's way home", [&] {
    // A track's box opens over the level's chest.
    if (game.Sees("CommonGetRewardBox/Root/ButtonGroup/GetButton")) ClaimRewardBox(game);
    if (game.Sees("UIGameGetReward/GetButton")) ClaimChest(game);
    return game.CanTap(kContinue);
  });
  if (atContinue) atContinue();
  game.Tap(kContinue);
  game.WaitUntil("the lobby", [&] {
    AnswerWindow(game);
    return SceneFsm::Instance().IsInHome();
  });
}

int PlacePieces(Driver& game) {
  RoomManager& rooms = RoomManager::Instance();
  const auto affordable = [&] {
    const RoomData& data = rooms.CurrentInRoom()->Data();
    for (const auto& row : data.GetRoomNodes()) {
      if (!row->isRvGet && data.GetNodeStatus(row->id) == RoomNodeStatus::UnLock && row->unLockPrice <= Keys())
        return static_cast<int>(row->id);
    }
    return 0;
  };
  int placed = 0;
  if (!affordable()) return placed;
  if (!game.CanTap(kBackFromRoom)) OpenRoomView(game);
  for (int piece = affordable(); piece; piece = affordable()) {
    const int room = rooms.CurRoomId();
    TapBubble(game, piece);
    ConfirmStyle(game);
    ++placed;
    const RoomData& data = rooms.CurrentInRoom()->Data();
    const bool isLast = std::ranges::all_of(data.GetRoomNodes(), [&](const auto& row) {
      return row->isRvGet || data.GetNodeStatus(row->id) == RoomNodeStatus::Received;
    });
    if (!isLast) continue;
    // The room's show plays first.
    game.Tap("UIUnlockRoom/ButtonUnlock", 60);
    game.WaitUntil("the next room", [&] { return rooms.CurRoomId() != room && rooms.IsRoomReady(); }, 60);
    game.Wait(1.2);
  }
  game.Tap(kBackFromRoom);
  game.WaitUntil("the lobby", [&] { return game.CanTap(kPlay); });
  return placed;
}

std::multiset<std::string> SideEntries(const Driver& game) {
  std::multiset<std::string> names;
  for (const char* side : {"UIHomeMain/LeftContent", "UIHomeMain/RightContent"}) {
    const Ref<Node> bar = game.Find(side);
    if (!bar) continue;
    for (const Ref<Node>& entry : bar->Children()) {
      if (NodeSearch::IsVisible(*entry)) names.insert(entry->Name());
    }
  }
  return names;
}

std::multiset<std::string> SideEntriesOfAFreshList(Driver& game) {
  game.Skip(ActivityManager::SeverActivityDataFetchCD);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Wait(3);
  return SideEntries(game);
}

void ComeHomeToTheSignIn(Driver& game) {
  constexpr double kTwoDays = 2 * 86400;
  game.Skip(kTwoDays);
  LevelGroupSystem::Instance().DebugJumpLevel(6);
  EnterLevel(game, 7);
  WaitForBoard(game);
  SolveLevel(game);
  game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
  game.WaitFor("UIPopupDailySign");
}

}  // namespace velmora

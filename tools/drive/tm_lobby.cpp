#include "drive/tm_lobby.h"

#include <algorithm>
#include <optional>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/tm_play.h"
#include "engine/data/preferences.h"
#include "engine/render/screen.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_config.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "network/api_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::TMatchLobby {
namespace {

// The offers that the lobby's steps may pop on arrival, each closed as a player who wants to play would.
constexpr const char* kOfferCloses[] = {"UIBattlePassBuy/CloseButton", "UIEmailAccountMain/CloseButton",
                                        "TMThreeGiftPackMain/Root/CloseButton", "UIRechargeGiftPack/Root/CloseButton",
                                        "UIWinStreak/Root/CloseButton",
                                        // An interstitial after a win, once its close button shows, and the offer
                                        // to remove the ads that follows one.
                                        "SimulatedAd/ButtonClose", "UIAds/BGGroup/CloseButton"};
// Those closed, and those that the caller takes up and the windows that they lead to.
constexpr int kMostOffers = 8;

}  // namespace

void WaitForTheLobby(Driver& game, const std::function<bool()>& answer) {
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  // A win's interstitial starts as the level is left and may show after the steps are done: it is waited for too.
  // The steps give the home its tabs back a few frames after their last check: until then a tab's tap goes unheard.
  const auto done = [] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    return (!RcLobTaskSystem::HasInstance() || !RcLobTaskSystem::Instance().IsRunning()) &&
           !AdSubSystem::Instance().GetIsPlayingRVOrInterstitial() && (!home || home->CanChangeTab());
  };
  for (int offers = 0; offers < kMostOffers; ++offers) {
    const auto offered = [&] {
      return std::ranges::any_of(kOfferCloses, [&](const char* close) { return game.CanTap(close); });
    };
    bool answered = false;
    game.WaitUntil("the lobby's steps", [&] { return (answered = answer && answer()) || done() || offered(); }, 15);
    if (answered) continue;
    if (done()) break;
    for (const char* close : kOfferCloses) {
      if (game.CanTap(close)) game.Tap(close);
    }
    game.Wait(1);
  }
  game.WaitUntil("the lobby's steps", done, 15);
}

bool FollowGuide(Driver& game) {
  // The hole closes in on its target before a tap is heard.
  constexpr double kSettleSeconds = 1;
  const Ref<GuideView> view = GuideView::Get();
  if (!view || !view->Row()) return false;
  const auto row = view->Row();
  game.Wait(kSettleSeconds);
  const Ref<Node> target = row->HasTargets()
                               ? MatchGuideSubSystemTM::Instance().GetTarget(row->TargetType(0), row->TargetParam(0))
                               : nullptr;
  const auto ended = [&] { return MatchGuideSubSystemTM::Instance().Current() != row; };
  if (!target) {
    game.TapAt(Screen::Size() / 2.0f);
  } else if (target->RectOrNull()) {
    game.TapAt(game.PixelOf(target));
  } else {
    // A lit item may lie partly under another, which a tap at its middle would meet first.
    std::optional<Vec2> point;
    for (const RcItemPtr& item : MatchItemSystemTM::Instance().Items()) {
      if (item->obj().Get() == target.Get()) point = UncoveredScreenPoint(item);
    }
    if (point) {
      TMatchPlayer::Tap(*point, [&] { game.Step(); });
    } else {
      TMatchPlayer::TapNode(*target, [&] { game.Step(); });
    }
  }
  game.WaitUntil(row->GuideId + " to end", ended, 5);
  return true;
}

bool GuideShows(Driver& game, double patience) {
  // The longest a pile takes to rest after what a level's start brings into it, with some room.
  constexpr double kPileSettles = 15;
  const auto shows = [] { return static_cast<bool>(GuideView::Get()); };
  if (game.StepUntil(shows, patience)) return true;
  const bool waits = MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().Current();
  return waits && game.StepUntil(shows, kPileSettles);
}

void SkipThePassGuides() {
  for (const char* guide : {"GUIDE_130", "GUIDE_131", "GUIDE_132", "GUIDE_133"})
    RcModel::StorageTMatch().Guide().GuideFinished().Set(guide, guide);
}

void MakeAReturningPlayer(int level) {
  constexpr uint64_t kHour = 3'600'000;
  StorageActivityCustom& custom = Activity::Configure::GetData().Custom();
  custom.SetStatus(static_cast<int>(Activity::Custom::Status::NonNovice));
  custom.SetLoginTime(1);
  custom.SetLastLoginTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()) - 26 * kHour);
  for (const auto& guide : RcGuideConfigManager::Instance().GuideList())
    RcModel::StorageTMatch().Guide().GuideFinished().Set(guide->GuideId, "1");
  RcModel::StorageTMatch().SetMainLevel(level);
  StorageManager::Instance().SaveToLocal();
  Preferences::Save();
}

void Enter(Driver& game, int level) {
  SkipThePassGuides();
  RcModel::StorageTMatch().SetMainLevel(level);
  // The home takes no tab while it is still arriving.
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab, 15);
  WaitForTheLobby(game);
}

bool InLevelPlay() {
  if (!IFRcMainController::Opened() || !MatchStateSystemTM::HasInstance()) return false;
  const auto* state = MatchStateSystemTM::Instance().CurrentState();
  return state && state->Types() == TcStateTypes::Play;
}

void StartALevel(Driver& game) {
  constexpr auto kPlay = "UILevelPreparation/Root/Root1/PlayButton";
  // A lobby that has just come back from a level takes the tap once the level's result has played there.
  game.WaitUntil(
      "the prepare window",
      [&] {
        if (game.Sees(kPlay)) return true;
        if (game.CanTap("UIMain/Root/LevelButton")) {
          game.Tap("UIMain/Root/LevelButton");
          game.StepUntil([&] { return game.Sees(kPlay); }, 1);
        }
        return game.Sees(kPlay);
      },
      20);
  // The golden hatter's help comes over the prepare window once, at its unlock.
  game.Wait(0.5);
  if (game.CanTap("UILevelPuffHelp/Root/PlayButton")) {
    game.Tap("UILevelPuffHelp/Root/PlayButton");
    game.WaitForGone("UILevelPuffHelp");
  }
  // So does a booster's guide, at the level that brings the booster.
  while (FollowGuide(game)) {
  }
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  game.WaitUntil("the level's play", InLevelPlay, 15);
}

bool WinAndLeave(Driver& game) {
  if (!TMatchPlayer::PlayWithHud([&] { game.Step(); })) return false;
  // A guide that a tap anywhere finishes may still come over the win window; the player taps it away.
  for (int guides = 0; guides < 5; ++guides) {
    game.Wait(0.5);
    if (!GuideView::Get()) break;
    game.TapAt({384, 600});
  }
  game.Tap("UISettlementSuccess/Root/PlayButton", 5);
  return true;
}

bool WinAndReturn(Driver& game, const std::function<bool()>& answer) {
  if (!WinAndLeave(game)) return false;
  WaitForTheLobby(game, answer);
  return true;
}

void GiveUp(Driver& game) {
  RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  game.Tap("UISettlementTimeout/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton", 5);
  game.Tap("UISettlementInterrupt/Root/QuitButton");
  game.Tap("UISettlementFail/Root/BGGroup/CloseButton", 5);
}

void GiveUpAndReturn(Driver& game, const std::function<bool()>& answer) {
  GiveUp(game);
  WaitForTheLobby(game, answer);
}

void TapThePassGuidesRing(Driver& game) {
  game.WaitUntil("the list at rest", [] {
    const auto pass = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
    return pass && pass->ScrollStatus() == RcBattlePass::GoldenPassScrollStatus::Normal;
  });
  game.Wait(0.5);
  const Ref<Node> ring = game.WaitFor("UIGuide/CircleImage");
  // Screen areas count up from the foot, taps down from the top.
  const Vec2 centre = NodeSearch::ScreenArea(*ring).Center();
  game.TapAt({centre.x, Screen::Size().y - centre.y});
}

}  // namespace velmora::TMatchLobby

#include "drive/home_entrances.h"

#include <functional>
#include <map>

#include "drive/node_search.h"
#include "engine/canvas/masks.h"
#include "engine/input/event_system.h"
#include "engine/input/touch_hold.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/sandytreasure/sand_model.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_ladder.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/trophyrank/trophy_contest.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

// Whether the activity's own rules show its button now.
using Shows = std::function<bool(ActivityEntityBase&)>;

// By a question of the activity's own, const or not.
template <class Activity, class Question>
Shows By(Question Activity::* shows) {
  return [shows](ActivityEntityBase& base) {
    auto* activity = dynamic_cast<Activity*>(&base);
    return activity && (activity->*shows)();
  };
}

// By the question of the rules that the activity keeps apart.
template <class Activity>
bool RulesShow(ActivityEntityBase& base) {
  auto* activity = dynamic_cast<Activity*>(&base);
  return activity && activity->Rules().IsShowEntrance();
}

// The duel's button goes once every duel of the run is played and nothing waits to be taken; until then it stands while
// the duel is active.
template <class Duel>
bool DuelShows(ActivityEntityBase& base) {
  auto* duel = dynamic_cast<Duel*>(&base);
  if (!duel) return false;
  const auto& record = duel->GolfVSStorange();
  if (duel->IsMaxCount() && !record.IsBattle() && !record.IsCanReceiveAward()) return false;
  return duel->IsActive();
}

struct SideEntry {
  LobbyView home;
  // The button's node, under one of that home's side bars.
  const char* button;
  Shows shows;
};

// Each activity's button stands in view exactly while the rule that its refresh names holds, which may be narrower than
// the one under which it is made: a pass while open, and in its reward time while it has something to take; a contest
// while open, and after it while the player who joined has not taken the prize; an offer while open and not bought;
// the collection room while its room is not finished or a chest is due. The rules fold in each activity's level gate
// and the download of its files.
const std::map<std::string, SideEntry, std::less<>>& SideEntries() {
  using enum LobbyView;
  static const std::map<std::string, SideEntry, std::less<>> entries{
      {"OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS", {Home, "BattlePassInlet", By(&PassActivity::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ACTIVITY_BATTLE_CATPASS", {Home, "BattleCatPassInlet", By(&PassActivity::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ENDLESS_TREASURE", {Home, "EndlessTreasureButton", By(&ActivityEndlessManager::IsEnable)}},
      {"OPS_EVENT_TYPE_ENDLESS_MUSIC", {Home, "UIPopupEndlessMusic", By(&EndlessLineOffer::IsEnable)}},
      {"OPS_EVENT_TYPE_ENDLESS_SEA", {Home, "UIPopupEndless2Sea", By(&EndlessLineOffer::IsEnable)}},
      {"OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
       {Home, "UIPopupThreeGiftPack", By(&ActivityThreeGiftPackManager::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACKBEE",
       {Home, "UIPopupThreeGiftPackBee", By(&ActivityThreeGiftPackManager::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ACTIVITY_BULLS_EYE", {Home, "ArcheryInlet", By(&ActivityBullsEyeManager::IsActive)}},
      {"OPS_EVENT_TYPE_ACTIVITY_DIVING_CHALLENGE",
       {Home, "UIPopupWinStreak", By(&ActivityWinStreakManager::ShowActive)}},
      {"OPS_EVENT_TYPE_ACTIVITY_AIRSHIP_RACE", {Home, "AirshipRaceInlet", By(&ActivityAirshipRaceManager::IsActive)}},
      {"OPS_EVENT_TYPE_RANK", {Home, "ButtonRanking", By(&ActivityRankManager::IsRankEnable)}},
      {"OPS_EVENT_TYPE_LEVEL_RUSH", {Home, "ButtonLevelRush", By(&ActivityLevelRushManager::IsEnable)}},
      {"OPS_EVENT_TYPE_COLLECTION_ROOM",
       {Home, "UICollectionRoomButton", By(&ActivityCollectRoomManager::IsActivityActive)}},
      {"OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK", {Home, "UIPopupTrophy", By(&TrophyContest::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ACTIVITY_MUSHROOM", {Home, "UIPopupMushroom", By(&ActivityMushroomManager::IsActive)}},
      {"OPS_EVENT_TYPE_ACTIVITY_STREAK_BALLON", {Home, "StreakBallonInlet", &RulesShow<StreakLadderActivity>}},
      {"OPS_EVENT_TYPE_ACTIVITY_STREAK_SEABED", {Home, "StreakSeabedInlet", &RulesShow<StreakLadderActivity>}},
      {"OPS_EVENT_TYPE_ACTIVITY_FLOWER_DUNGEON",
       {Home, "UIPopupFlowerDungeon", By(&ActivityDungeonManager::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ACTIVITY_PARIS_DUNGEON",
       {Home, "UIPopupParisDungeon", By(&ActivityDungeonManager::IsShowEntrance)}},
      {"OPS_EVENT_TYPE_ACTIVITY_GOLF_VS", {Home, "GolfVSInlet", &DuelShows<ActivityGolfVSManager>}},
      {"OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE", {Home, "UIPopupSandyTreasure", &RulesShow<SandTreasureActivity>}},
      {"SM_OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS", {SMHome, "BattlePassInlet", By(&PassActivity::IsShowEntrance)}},
      {"SM_OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
       {SMHome, "SMUIPopupThreeGiftPack", By(&ActivityThreeGiftPackManager::IsShowEntrance)}},
      {"SM_OPS_EVENT_TYPE_ACTIVITY_CIRCUSGIFT",
       {SMHome, "UICircusGiftInlet", By(&ScrewScripts::SMActivityCircusGiftManager::IsShowEntrance)}},
      {"SM_OPS_EVENT_TYPE_ACTIVITY_GOLF_VS",
       {SMHome, "GolfVSInlet", &DuelShows<ScrewScripts::SMActivityGolfVSManager>}},
      {"SM_OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK", {SMHome, "UIPopupTrophy", By(&TrophyContest::IsShowEntrance)}},
      {"SM_OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE", {SMHome, "UIPopupSandyTreasure", &RulesShow<SandTreasureActivity>}},
  };
  return entries;
}

// The 3D lobby's entrances, which its control centre makes while each one's own test holds: the pass while unlocked
// and open or in its reward time, the win streak while valid, the gift packs while open and not all bought. The win
// streak's button stays inactive below its unlock level.
struct LobbyEntrance {
  std::string_view name;
  bool (*gated)() = nullptr;
};

const std::map<std::string, LobbyEntrance, std::less<>>& LobbyEntrances() {
  static const std::map<std::string, LobbyEntrance, std::less<>> entrances{
      {"OPS_EVENT_TYPE_TMBATTLEPASS", {ControlCenterEntranceType::TMBattlePass}},
      {"OPS_EVENT_TYPE_TM_RECHARGE_GIFT", {ControlCenterEntranceType::TMRechargeGiftPack}},
      {"OPS_EVENT_TYPE_TM_WIN_STREAK",
       {ControlCenterEntranceType::TMWinStreak, [] { return !RcWinStreak::Model::Instance().IsUnlocked(); }}},
      {"OPS_EVENT_TYPE_TM_THREE_PACK", {ControlCenterEntranceType::TMThreePack}},
  };
  return entrances;
}

// Why rules that show no button do so, from the activity's times alone.
std::string WhyHidden(const ActivityEntityBase& activity) {
  if (activity.IsOpened()) return "a gate of its own is shut: a level not reached, or its files not yet here";
  if (activity.IsInReward()) return "its run is over, with nothing left to take";
  return "its run is over";
}

Ref<Node> SideButton(LobbyView home, const char* name) {
  const Ref<UIHomeMainController> lobby = UIHomeMainController::mainController;
  if (!lobby) return nullptr;
  const std::string views = home == LobbyView::SMHome ? LobbyPaths::kScrewHome : LobbyPaths::kTileHome;
  for (const char* side : {"Left", "Right"}) {
    const Ref<Node> column = lobby->Find(fmt::format("{0}/{1}ContentPar/{1}Content", views, side));
    if (!column) continue;
    for (const Ref<Node>& entry : column->Children()) {
      if (entry->Name() == name && !entry->IsDoomed()) return entry;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<HomeEntrance> EntranceOf(const std::string& type) {
  if (const auto side = SideEntries().find(type); side != SideEntries().end()) {
    ActivityEntityBase* activity = ActivityManager::Instance().Find(type);
    if (!activity) return std::nullopt;
    const SideEntry& entry = side->second;
    HomeEntrance entrance{.home = entry.home, .button = SideButton(entry.home, entry.button)};
    if (!entry.shows(*activity)) entrance.hidden = WhyHidden(*activity);
    return entrance;
  }
  const auto lobby = LobbyEntrances().find(type);
  if (lobby == LobbyEntrances().end() || !CtlCenterModel::HasInstance()) return std::nullopt;
  const EntranceEntityPtr entity = CtlCenterModel::Instance().GetEntrance(lobby->second.name);
  HomeEntrance entrance{.home = LobbyView::TMHome};
  if (!entity || !entity->CanCreate || !entity->CanCreate()) {
    entrance.hidden = "its run is not open, or a gate of its own is shut";
  } else if (lobby->second.gated && lobby->second.gated()) {
    entrance.hidden = "the 3D level that opens it is not reached";
  }
  if (entity && entity->trans) entrance.button = &entity->trans->OwnNode();
  return entrance;
}

std::optional<std::string> WhatHidesTheButton(const HomeEntrance& entrance) {
  const Ref<Node>& button = entrance.button;
  if (!button) return "it is missing";
  if (!NodeSearch::IsVisible(*button)) return "it is hidden";
  const Vec2 screen = Screen::Size();
  const Rect area = NodeSearch::ScreenArea(*button);
  if (area.x < 0 || area.XMax() > screen.x) return "it sticks out of the screen's side";
  // A bar that scrolls cuts its buttons to its view: one cut off whole is scrolled to.
  Rect shown = area;
  for (Node* above = button->ParentPointer(); above; above = above->ParentPointer()) {
    const auto rectMask = above->Get<RectMask>();
    const auto mask = above->Get<Mask>();
    if ((rectMask && rectMask->Enabled()) || (mask && mask->Enabled()))
      shown = shown.Intersection(NodeSearch::ScreenArea(*above));
  }
  if (shown.width <= 0 || shown.height <= 0) return std::string();
  const Vec2 centre = shown.Center();
  if (!Rect{0, 0, screen.x, screen.y}.Contains(centre)) return "it lies off the screen";
  if (!EventSystem::IsDelivering()) return std::nullopt;
  const RaycastHit hit = EventSystem::Raycast(centre);
  if (!hit) return "nothing takes a touch on it";
  if (hit.node->IsChildOf(button.Get()) || hit.node == button.Get()) {
    return TouchHold::Holds(hit.node) ? std::nullopt : std::optional<std::string>(std::string());
  }
  // Another part of the home over it hides it from the player; a window, a guide or a change of screens over the home
  // is for the player to close or wait out.
  const Ref<UIHomeMainController> lobby = UIHomeMainController::mainController;
  if (lobby && hit.node->IsChildOf(&lobby->OwnNode())) return "it lies under " + hit.node->Path();
  return std::nullopt;
}

}  // namespace velmora

// Which reward flies where, and in what order.

#include "app/backhome/back_home_control.h"
#include "app/home_popups.h"
#include "app/modes.h"
#include "app/ports.h"
#include "app/scene_port.h"
#include "economy/energy/energy_model.h"
#include "economy/fx/res_fly_func.h"
#include "economy/wallet/ports.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora::BackHomeControl {
namespace {

using Place = LobbyPort::Place;

// Each reward is matched to a flight by its id and the view the lobby shows, and the flights run
// strictly one after another. ResUpdateAnimRoutine is the outer frame: it blocks input, hides the
// shops, merges the list, has AnimShowLogic fly it and then undoes the blocking. AnimShowLogic
// sorts the list into currencies and the rest and sends each entry through FlightOf. The small
// Home and Shop functions only fill in an IconFlight for AnimCommonFlyLogic. The wallet is not
// changed here; the flights only show what it holds.
constexpr int kCoinsSound = 7;
constexpr int kKeysSound = 8;
constexpr int kItemSound = 20;

// The order here is the order of flight, and AnimShowLogic takes exactly these ids out of the
// caller's list.
constexpr ResourceId kAnimShowRes[] = {
    ResourceId::Key,    ResourceId::CollectKey,         ResourceId::Coin, ResourceId::GoldTile, ResourceId::SMKey,
    ResourceId::SMCoin, ResourceId::SMWeekChallengeItem};

// A mode's shop makes way for a flight, unless it was opened in a level.
struct Shop {
  const char* path;
  // While the game is in this status the shop is left alone, both when hiding and when showing
  // again.
  StatusType level;
  // The shop comes back only if the lobby still shows this view.
  LobbyView view;
};
constexpr Shop kShops[] = {{UINameConst::UIShop, StatusType::Game, LobbyView::Home},
                           {SMUINameConst::UIShop, StatusType::SMGame, LobbyView::SMHome}};

// Returns just the shops it closed, so that a shop which was not open before the flight is not
// opened after it.
std::vector<Shop> HideShops() {
  std::vector<Shop> hidden;
  for (const Shop& shop : kShops) {
    if (sceneFlow->Current() == shop.level) continue;
    if (!UIManager::Instance().GetOpenedWindowByPath(shop.path)) continue;
    UIManager::Instance().CloseWindow(shop.path, /*destroy=*/false);
    lobby->RestoreSortingOrder();
    hidden.push_back(shop);
  }
  return hidden;
}

// The checks are made afresh, as the player may be in a level or on another view by the time the
// flight ends.
void ShowAgain(const Shop& shop) {
  if (sceneFlow->Current() == shop.level || lobby->View() != shop.view) return;
  if (const auto window = UIManager::Instance().OpenWindow(shop.path, /*isPop=*/true, {}))
    lobby->SetSortingOrder(*window);
}

// A plain switch, not a count: switching off turns input on whatever it was before. A caller that
// had input off must restore it afterwards, as CheckHomeGoldLogic does.
void SetFlying(bool flying) {
  UIRoot::Instance().SetEnableEventSystem(!flying);
  SetFlyRewardState(flying);
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(flying ? EventEnum::PlayFlyRewardStart
                                                                        : EventEnum::PlayFlyRewardEnd);
  UIManager::Instance().SetAnimShowingState(flying);
}

// A mode's rewards land on its own view while that shows, and otherwise on its tab.
Place TilePlace(Place onView) { return lobby->View() == LobbyView::Home ? onView : Place::ButTile; }
Place ScrewPlace(Place onView) { return lobby->View() == LobbyView::SMHome ? onView : Place::ButSM; }

// The target stays empty, which makes the flight end at the bar's icon. If the lobby has no such
// icon or no parent for the copies, AnimCommonFlyLogic calls back without flying.
IconFlight ToBar(ResData res, bool showLabel, bool showTrail) {
  return {.res = res,
          .icon = lobby->BarIcon(res.id),
          .parent = lobby->Find(Place::AnimationParent),
          .text = lobby->BarText(res.id),
          .showLabel = showLabel,
          .showTrail = showTrail};
}

IconFlight ToTileBar(ResData res, bool showLabel, bool showTrail) {
  IconFlight flight = ToBar(res, showLabel, showTrail);
  // The icon and the text remain those of the bar, so on another view only the destination
  // changes. If the tab is not found either, the flight falls back to the icon.
  if (lobby->View() != LobbyView::Home) flight.target = lobby->Find(Place::ButTile);
  return flight;
}

IconFlight ToScrewBar(ResData res, bool showLabel, bool showTrail) {
  IconFlight flight = ToBar(res, showLabel, showTrail);
  if (lobby->View() != LobbyView::SMHome) flight.target = lobby->Find(Place::ButSM);
  return flight;
}

Routine FlyKeys(IconFlight flight, Action<> endCall) {
  lobby->FlyKey(flight.res.id);
  co_await AnimCommonFlyLogic(flight, endCall);
  // By now endCall has already run, so it must not count on the refreshed key state.
  lobby->RefreshKeyState();
}

Routine FlyItem(ResData res, Place place) {
  const Ref<Node> target = lobby->Find(place);
  // Without a target the routine is empty, as for the resources in FlightOf that do not fly.
  return target ? GameItemAnimLogic(res, lobby->Find(Place::AnimationParent), target->Position()) : Routine();
}

Routine FlyTripleMatchItem(ResData res) {
  if (lobby->View() != LobbyView::TMHome) {
    co_await FlyItem(res, Place::ButTM);
  } else if (const Ref<Node> button = ModeOf(GameMode::TripleMatch).LevelButton()) {
    // Shared with the callback, which may come after this routine has ended. The wait also ends
    // when the button is destroyed, or it would go on forever.
    const auto landed = std::make_shared<bool>(false);
    ResFlyFunc::Instance().PlayItemAdd(ToInt(res.id), res.count, button, [landed] { *landed = true; });
    while (!*landed && button) co_await EndOfFrame();
  }
}

// The sound plays even when the flight turns out to be empty.
Routine WithSound(int sound, Routine flight) {
  AudioManager::Instance().PlaySound(sound);
  return flight;
}

Routine FlightOf(const ResData& res) {
  using enum ResourceId;
  // Tested before the switch, where these ids would end up in the default case.
  if (UserData::IsTMRes(res.id)) return FlyTripleMatchItem(res);
  switch (res.id) {
    case Coin: return WithSound(kCoinsSound, HomeMoneyAnimLogic(res.count, true, false));
    case SMCoin: return WithSound(kCoinsSound, HomeSMMoneyAnimLogic(res.count, true, false));
    case Key:
    case CollectKey: return WithSound(kKeysSound, HomeKeyAnimLogic(res.id, res.count, true, true, {}, res.extra));
    case SMKey: return WithSound(kKeysSound, HomeSMKeyAnimLogic(res.id, res.count, true, true, {}, res.extra));
    case SMWeekChallengeItem:
      return WithSound(kKeysSound, HomeSMWeeklyCollectAnimLogic(res.id, res.count, true, false));
    case Energy:
    case Infinity_Energy: return WithSound(kItemSound, FlyItem(res, TilePlace(Place::EnergyIcon)));
    case SMEnergy:
    case SMInfinity_Energy: return WithSound(kItemSound, FlyItem(res, ScrewPlace(Place::SMEnergyIcon)));
    case AddEmptyHole:
    case Hammer:
    case AddCanPlaceScrewBox: return WithSound(kItemSound, FlyItem(res, ScrewPlace(Place::ButSMButton)));
    case Tile: return FlyItem(res, Place::CollectIcon);
    case GoldTile: return HomeGoldAnimLogic(res.count, true);
    // These two have no flight, and the next reward follows at once.
    case Jigsaw:
    case RoomNode: return {};
    // A resource not named above lands here, so a new one flies to the tile button or tab until it
    // gets its own case.
    default: return WithSound(kItemSound, FlyItem(res, TilePlace(Place::ButTileButton)));
  }
}

}  // namespace

// The lists are moved into the routine, which outlives this call.
void StartResUpdateAnim(ResList rewards, Action<> endCall) {
  CoroutineManager::Run(ResUpdateAnimRoutine(std::move(rewards), std::move(endCall)));
}

// An empty list still calls back: AnimShowLogic returns at once, and the end is reported from
// here, not from there. Input is on again and the shops are back before endCall runs, so it may
// open windows of its own.
Routine ResUpdateAnimRoutine(ResList rewards, Action<> endCall) {
  constexpr float kAfterFlightSeconds = 0.2f;

  SetFlying(true);
  const std::vector<Shop> shops = HideShops();
  // A local of this routine, because AnimShowLogic takes it by reference and removes the
  // currencies from it.
  ResList merged = MergeRewards(rewards);
  co_await AnimShowLogic(merged);
  co_await Seconds(kAfterFlightSeconds);
  SetFlying(false);
  for (const Shop& shop : shops) ShowAgain(shop);
  endCall();
}

// Entries keep the order in which they first appear: Coin 50, Hammer 1, Coin 30 becomes Coin 80,
// Hammer 1.
ResList MergeRewards(const ResList& rewards) {
  ResList merged;
  for (const ResData& res : rewards) {
    const auto same = std::ranges::find_if(
        merged, [&](const ResData& other) { return other.id == res.id && other.extra == res.extra; });
    // Such counts must stay apart: adding the ids 3 and 4 would name item 7.
    if (same == merged.end() || res.CountIsAnId()) {
      merged.push_back(res);
    } else {
      same->count += res.count;
    }
  }
  return merged;
}

Routine AnimShowLogic(ResList& won, Action<> endCall) {
  constexpr float kBeforeItemsSeconds = 0.1f;

  if (won.empty()) co_return;
  // Restored at the end. Under ResUpdateAnimRoutine input is off already and so stays off until
  // that routine ends.
  const bool hadInput = UIRoot::Instance().EnableEventSystem();
  UIRoot::Instance().SetEnableEventSystem(false);

  ResList first;
  for (const ResourceId id : kAnimShowRes) {
    // Erasing yields the next element, so the iterator advances only when nothing is taken. From
    // Coin, Hammer, Key the currencies come out as Key, Coin, and Hammer stays. Entries with a
    // count of zero remain in the list but do not fly.
    for (auto res = won.begin(); res != won.end();) {
      if (res->id != id || res->count == 0) {
        ++res;
        continue;
      }
      first.push_back(*res);
      res = won.erase(res);
    }
  }
  ResList rest;
  std::ranges::copy_if(won, std::back_inserter(rest), [](const ResData& res) { return res.count != 0; });

  for (const ResData& res : first) co_await InternalAnimShowLogic(res);
  // These run for a non-empty list even if it holds no currency at all.
  for (const Callback<Routine()>& collect : backHomeCollections.Filled()) co_await collect();
  co_await Seconds(kBeforeItemsSeconds);
  for (const ResData& res : rest) co_await InternalAnimShowLogic(res);
  UIRoot::Instance().SetEnableEventSystem(hadInput);
  endCall();
}

Routine InternalAnimShowLogic(ResData res) {
  co_await FlightOf(res);
  // The delay on unlimited energy is cleared only now that the item has landed.
  if (res.id == ResourceId::Infinity_Energy) EnergyModel::Instance().SetEnergyUnlimitedTimeDelay(0);
  // The mode may have no lives of its own, hence the check.
  if (res.id == ResourceId::SMInfinity_Energy && ModeOf(GameMode::Screw).OwnLives())
    ModeOf(GameMode::Screw).OwnLives()->SetEnergyUnlimitedTimeDelay(0);
}

Routine HomeMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall) {
  return AnimCommonFlyLogic(ToTileBar({ResourceId::Coin, count}, showLabel, showTrail), endCall);
}

Routine HomeSMMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall) {
  return AnimCommonFlyLogic(ToScrewBar({ResourceId::SMCoin, count}, showLabel, showTrail), endCall);
}

Routine ShopMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall) {
  IconFlight flight = ToBar({ResourceId::Coin, count}, showLabel, showTrail);
  const Ref<UIWindow> shop = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIShop);
  // With the shop closed the parent is empty, and AnimCommonFlyLogic calls back without a flight.
  // With it open the copies are drawn inside the shop but still head for the lobby's bar.
  flight.parent = shop ? shop->GetNode() : nullptr;
  return AnimCommonFlyLogic(flight, endCall);
}

void StartHomeMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall) {
  CoroutineManager::Run(HomeMoneyAnimLogic(count, showLabel, showTrail, endCall));
}

void StartShopMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall) {
  CoroutineManager::Run(ShopMoneyAnimLogic(count, showLabel, showTrail, endCall));
}

// The extra travels with the resource because the number on the bar is read from the wallet by id
// and extra together.
Routine HomeKeyAnimLogic(ResourceId id, int count, bool showLabel, bool showTrail, Action<> endCall, int extra) {
  return FlyKeys(ToTileBar({id, count, extra}, showLabel, showTrail), endCall);
}

Routine HomeSMKeyAnimLogic(ResourceId id, int count, bool showLabel, bool showTrail, Action<> endCall, int extra) {
  return FlyKeys(ToScrewBar({id, count, extra}, showLabel, showTrail), endCall);
}

Routine HomeSMWeeklyCollectAnimLogic(ResourceId id, int count, bool showLabel, bool showTrail, Action<> endCall) {
  IconFlight flight = ToBar({id, count}, showLabel, showTrail);
  // Without a text the copies fly but no number counts up.
  flight.text = nullptr;
  co_await AnimCommonFlyLogic(flight, endCall);
  // Follows endCall, which AnimCommonFlyLogic has already made. Whoever awaits this routine also
  // waits for the challenge to be handled; whoever relies on endCall does not.
  co_await lobby->HandleWeeklyChallenge();
}

}  // namespace velmora::BackHomeControl

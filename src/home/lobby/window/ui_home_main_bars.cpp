// The lobby's currency bars, as flights and other windows use them.

#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/rooms/room_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

using namespace LobbyPaths;

// Gives an empty Ref when there is no lobby window, so the static getters built on it can be
// called without one. The group itself is used untested and has to be in the layout.
Ref<Node> InLobby(std::string_view group, std::string_view path) {
  const Ref<UIHomeMainController> window = UIHomeMainController::mainController;
  return window ? window->Child(group)->Find(path) : nullptr;
}

// Plain and infinite energy share one bar in each home. Ids that have no bar, such as GoldTile,
// give an empty Ref, which the callers take as nothing to show.
Ref<Node> BarOf(ResourceId resId) {
  using enum ResourceId;
  switch (resId) {
    case Coin: return InLobby(kTileBars, "CurrencyBarGroup0");
    case Energy:
    case Infinity_Energy: return InLobby(kTileBars, "CurrencyBarGroup1");
    case Key: return InLobby(kTileBars, "CurrencyBarGroup2");
    case CollectKey: return InLobby(kTileBars, "CurrencyBarGroup3");
    case SMCoin: return InLobby(kScrewBars, "CurrencyBarGroup0");
    case SMEnergy:
    case SMInfinity_Energy: return InLobby(kScrewBars, "CurrencyBarGroup1");
    case SMKey: return InLobby(kScrewBars, "CurrencyBarGroup2");
    default: return nullptr;
  }
}

// Passes an empty bar on as an empty part, so callers need only one test.
Ref<Node> PartOfBar(ResourceId resId, std::string_view part) {
  const Ref<Node> bar = BarOf(resId);
  return bar ? bar->Child(part) : nullptr;
}

Ref<LocalizeTextMeshProUGUI> TextOfBar(ResourceId resId) {
  const Ref<Node> text = PartOfBar(resId, "Text");
  return text ? text->Get<LocalizeTextMeshProUGUI>() : nullptr;
}

// What is no key counts as the key of the room that is shown.
ResourceId AsKey(ResourceId resId) {
  using enum ResourceId;
  // SMKey keeps its own bar, in the screw home. Coin, being no key, becomes CollectKey in a
  // collect room and Key in any other.
  if (resId == Key || resId == SMKey || resId == CollectKey) return resId;
  return homeRoom->IsCollectRoomCur() ? CollectKey : Key;
}

}  // namespace

// The change goes to every view and side bar, whichever is shown, so hidden ones stay in step.
// Those that have no use for it inherit the empty default.
void UIHomeMainController::MoneyAnim(ResourceId resId, int subNum, float time) {
  if (!mainController) return;
  for (const auto& [type, view] : mainController->_mainControllers) view->MoneyAnim(resId, subNum, time);
  for (const auto& [type, bar] : mainController->_auxiliaryControllers) bar->MoneyAnim(resId, subNum, time);
}

void UIHomeMainController::InitMoney(ResourceId resId, int money) {
  if (!mainController) return;
  for (const auto& [type, view] : mainController->_mainControllers) view->InitMoney(resId, money);
  for (const auto& [type, bar] : mainController->_auxiliaryControllers) bar->InitMoney(resId, money);
}

// Energy and Infinity_Energy shake the same bar; an id without a bar does nothing.
void UIHomeMainController::PlayResBarAnim(ResourceId resId) {
  if (const Ref<Node> bar = BarOf(resId)) bar->Require<Animator>()->Play("shake");
}

Ref<Node> UIHomeMainController::GetMoneyImage() { return PartOfBar(ResourceId::Coin, "Coin"); }

Ref<Node> UIHomeMainController::GetSMMoneyImage() { return PartOfBar(ResourceId::SMCoin, "Coin"); }

Ref<Node> UIHomeMainController::GetGoldImage() { return InLobby(kGoldSlider, "Package1"); }

// The weekly item flies to its slider only while the current room uses ordinary keys. In a collect
// room AsKey gives CollectKey, so the icon of CurrencyBarGroup3 is returned instead.
Ref<Node> UIHomeMainController::GetStarImage(ResourceId resId) {
  if (!mainController) return nullptr;
  const ResourceId key = AsKey(resId);
  if (resId == ResourceId::SMWeekChallengeItem && key == ResourceId::Key) return InLobby(kWeeklySlider, "Package1");
  return PartOfBar(key, "Icon");
}

Ref<LocalizeTextMeshProUGUI> UIHomeMainController::GetMoneyText() { return TextOfBar(ResourceId::Coin); }

Ref<LocalizeTextMeshProUGUI> UIHomeMainController::GetSMMoneyText() { return TextOfBar(ResourceId::SMCoin); }

// There is no case for the weekly item here: its text is that of the current room's key bar.
Ref<LocalizeTextMeshProUGUI> UIHomeMainController::GetStarText(ResourceId resId) {
  return mainController ? TextOfBar(AsKey(resId)) : nullptr;
}

// Key shows only the key bar and CollectKey only the other; any other id hides both.
// RefreshKeyState sets them by the room again.
void UIHomeMainController::FlyKey(ResourceId resId) {
  if (mainController) mainController->ShowKeyBars(resId == ResourceId::Key, resId == ResourceId::CollectKey);
}

// The screw home shows neither kind of key: the room's keys and shells are the tile home's.
void UIHomeMainController::ShowKeyBars(bool keys, bool collectKeys) {
  Child(kTileBars)->Child("CurrencyBarGroup2")->SetActive(keys);
  Child(kTileBars)->Child("CurrencyBarGroup3")->SetActive(collectKeys);
  Child(kScrewBars)->Child("CurrencyBarGroup2")->SetActive(false);
  Child(kScrewBars)->Child("CurrencyBarGroup3")->SetActive(false);
}

void UIHomeMainController::RefreshKeyState() {
  const bool isCollectRoom = RoomManager::Instance().IsCollectRoomCur();
  // Exactly one of the two key bars is left on. The bonus mark below depends on the level alone,
  // so it can show in either kind of room.
  ShowKeyBars(!isCollectRoom, isCollectRoom);
  Child(kPlay)->Child("RootChallenge")->SetActive(isCollectRoom);
  Child(kPlay)->Child("BonusRoot")->SetActive(LevelGroupSystem::Instance().IsBonusLevel());
  UpdateLevelText();
  ShowOnlyCurrentView();
}

// The icon depends on the current room, so this has to run again after a room change, as
// OnCollectRoomEntered does.
void UIHomeMainController::RefrshTipsIcon() {
  const SpritePtr key = RoomManager::Instance().GetCurRoomKeyIcon(ResourceSubType::Big);
  Child(kTileBars)->Child<Image>("CurrencyBarGroup3/Icon")->SetSprite(key);
  Child(kPlay)->Child<Image>("RootChallenge/Icon")->SetSprite(key);
}

// Windows are renumbered as others come and go, and the lobby's own layers must stay just above it.
void UIHomeMainController::FollowWindowOrder() {
  const int order = canvas->SortingOrder();
  // While the window keeps its number nothing is touched, so bars raised by SetSortingOrder stay
  // raised. When it moves to 100, _resSortingOrder becomes 101, the sliders get 102 and the
  // animation layer 103.
  if (_resSortingOrder == order + 1) return;
  _resSortingOrder = order + 1;
  RestoreSortingOrder();
  Child<Canvas>(kGoldSlider)->SetSortingOrder(order + 2);
  Child<Canvas>(kWeeklySlider)->SetSortingOrder(order + 2);
  Child<Canvas>(kAnimation)->SetSortingOrder(order + 3);
}

// Lifts the bars above another window: one at 200 puts them at 202. _resSortingOrder is left
// alone, and a null window changes nothing.
void UIHomeMainController::SetSortingOrder(const UIWindow* window) {
  if (window) SetBarsOrder(window->canvas->SortingOrder() + 2);
}

// The tile bars are the reference for both: with them at 101 and a delta of 5, both sets end at
// 106, even if the screw bars stood elsewhere.
void UIHomeMainController::UpdateSortingOrder(int delta) {
  SetBarsOrder(Child<Canvas>(kTileBars)->SortingOrder() + delta);
}

void UIHomeMainController::SetBarsOrder(int order) {
  for (const auto bars : {kTileBars, kScrewBars}) Child<Canvas>(bars)->SetSortingOrder(order);
}

}  // namespace velmora

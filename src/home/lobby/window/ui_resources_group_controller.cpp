/*
 * Writes the amounts on the currency bars and switches the energy bar between counted lives and
 * the time left of unlimited ones. Shown and GetLives say which currencies and lives the bars
 * stand for, and the drawing code asks them instead of naming its own. UpdateUI rewrites
 * everything, while wallet and purchase events pass through UpdateInLevel first.
 * UpdateInfiniteEnergy picks the form of the energy bar, and _energyShowType remembers the last
 * one drawn.
 */
#include "home/lobby/window/ui_resources_group_controller.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "home/lobby/lobby_helpers.h"
#include "home/rooms/room_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kEnergyAmount = "CurrencyBarGroup1/PowerText";
constexpr auto kEnergyTime = "CurrencyBarGroup1/Text";
constexpr auto kEnergyIcon = "CurrencyBarGroup1/Icon";
constexpr auto kEnergyAdd = "CurrencyBarGroup1/ButtonAdd";
constexpr auto kEnergyHint = "CurrencyBarGroup1/Hint";

// Collect keys are counted by the room manager for the current collect room. The other currencies
// come from the wallet.
int Held(ResourceId resId) {
  return resId == ResourceId::CollectKey ? RoomManager::Instance().GetCurCollectRoomRes()
                                         : UserData::Instance().GetRes(resId);
}

// Whole seconds only: 90500 ms is formatted as 90 seconds, and the rest is dropped.
std::string Countdown(int64_t milliseconds) { return TimeUtils::GetTimeString("%mm:%ss", milliseconds / 1000); }

// What the words of a bar without its "+" keep clear of its right end (the template HomeBar).
constexpr float kRightInsetWithoutPlus = 16;

}  // namespace

UIResourcesGroupController::Currencies UIResourcesGroupController::Shown() const {
  return {ResourceId::Coin, ResourceId::Energy, ResourceId::Infinity_Energy, ResourceId::Key};
}

const Lives& UIResourcesGroupController::GetLives() const { return EnergyModel::Instance(); }

void UIResourcesGroupController::Awake() {
  using Self = UIResourcesGroupController;
  EventDispatcher& events = EventDispatcher::Instance();
  // Either dungeon's map may have paid a box as it walked.
  events.AddEventListener(EventEnum::OnFlowerDungeonMapClose, Bind(this, &Self::UpdateUI));
  events.AddEventListener(EventEnum::OnParisDungeonMapClose, Bind(this, &Self::UpdateUI));
  events.AddEventListener(EventEnum::RoomSwtich, Bind(this, &Self::UpdateUI));
  events.AddEventListener(EventEnum::UserDataUpdate, Bind(this, &Self::UpdateInLevel));
  events.AddEventListener(EventEnum::OnIAPItemPaid, Bind(this, &Self::UpdateInLevel));
  events.AddEventListener(EventEnum::InfiniteEnergyChanged, Bind(this, &Self::UpdateInfiniteEnergy));
}

Ref<Button> UIResourcesGroupController::BindAdd(std::string_view path, void (*open)()) {
  return Lobby::OnClick(OwnNode(), path, [open] {
    PlayButtonSound();
    // The sound plays on each tap, but nothing opens during a guide, so a stray tap cannot put a
    // window over its steps.
    if (!GuideSubSystem::Instance().IsShowingGuide()) open();
  });
}

void UIResourcesGroupController::InitForHomeUI() {
  const auto bind = [this](std::string_view path, void (*open)()) { BindAdd(path, open); };
  bind("CurrencyBarGroup0/ButtonAdd", [] {
    // The shop has bars of its own kind on show, so it is not opened again while it is already
    // open.
    if (!UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIShop)) Lobby::OpenShop(false, "lobby");
  });
  bind("CurrencyBarGroup2/ButtonAdd", [] { UIManager::Instance().OpenWindow(UINameConst::UIPopupNoMoney); });
  bind(kEnergyAdd, [] { UIManager::Instance().OpenWindow(UINameConst::UIBuyEnergy, {false}); });
}

void UIResourcesGroupController::Show() {
  SetActive(true);
  UpdateUI();
}

void UIResourcesGroupController::UpdateUI() {
  // Energy is missing from this list because UpdateInfiniteEnergy draws it below. Asking for
  // collect keys does no harm on a group without that bar, as InitMoney skips a missing text.
  for (const ResourceId resId : {Shown().coin, Shown().key, ResourceId::CollectKey}) InitMoney(resId, Held(resId));
  UpdateInfiniteEnergy();
}

// In the home, what is won flies to its bar, and is counted when it lands.
void UIResourcesGroupController::UpdateInLevel() {
  if (InLevel()) UpdateUI();
}

bool UIResourcesGroupController::InLevel() const { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; }

void UIResourcesGroupController::MoneyAnim(ResourceId resId, int subNum, float time) {
  if (!TextOf(resId)) return;
  const int held = Held(resId);
  InitMoney(resId, held);
  // Counts down from the amount held at the call: 100 held with a subNum of 30 runs from 100 to
  // 70, and 20 held stops at 0. The last number matches the wallet only if the sum has not been
  // taken from it before this call.
  Tweens::Int(std::max(held, 0), std::max(held - subNum, 0), time,
              Bind(this, &UIResourcesGroupController::InitMoney, resId));
}

void UIResourcesGroupController::InitMoney(ResourceId resId, int money) {
  if (const auto text = TextOf(resId)) text->SetText(CommonUtils::FormatNumber(std::max(money, 0)));
}

// Gives null for a currency without an amount text, unlimited energy among them. InitMoney and
// MoneyAnim take that as nothing to write.
Ref<LocalizeTextMeshProUGUI> UIResourcesGroupController::TextOf(ResourceId resId) const {
  const Currencies shown = Shown();
  if (resId == shown.coin) return Find<LocalizeTextMeshProUGUI>("CurrencyBarGroup0/Text");
  if (resId == shown.energy) return Find<LocalizeTextMeshProUGUI>(kEnergyAmount);
  if (resId == shown.key) return Find<LocalizeTextMeshProUGUI>("CurrencyBarGroup2/Text");
  return resId == ResourceId::CollectKey ? Find<LocalizeTextMeshProUGUI>("CurrencyBarGroup3/Text") : nullptr;
}

// The countdowns change with the clock and no event tells of it, so the bar is redrawn each second
// for as long as the routine runs.
Routine UIResourcesGroupController::RefreshEverySecond() {
  while (true) {
    UpdateInfiniteEnergy();
    co_await Seconds(1);
  }
}

void UIResourcesGroupController::UpdateInfiniteEnergy() {
  const Lives& lives = GetLives();
  const int64_t unlimited = lives.EnergyUnlimitedLeftShowTime();
  // Less than one millisecond left counts as over, and the bar returns to counted lives.
  unlimited < 1 ? ShowLives(lives) : ShowUnlimitedLives(unlimited);
}

// Where the "+" is hidden its room goes to the words: the time of unlimited lives ("118:59") shrank to three fifths of
// the bar's other words beside it, and full lives ("Макс.") and the time to the next life in the shop to three
// quarters. Beside the "+" they take the room that the layout gives them.
void UIResourcesGroupController::FitEnergyTime(bool overThePlus) {
  RectTransform& rect = *Child(kEnergyTime)->GetRect();
  // The layout's own right edge is read once, before the first change. Read again later, it could
  // already be the widened value, and the way back would be lost.
  if (!_energyTimeRight) _energyTimeRight = rect.OffsetMax().x;
  rect.SetOffsetMax({overThePlus ? -kRightInsetWithoutPlus : *_energyTimeRight, rect.OffsetMax().y});
}

void UIResourcesGroupController::ShowLives(const Lives& lives) {
  // With a maximum of 5, holding 7 gives 2: the bar shows 5 and the hint shows 2. Holding 5 gives
  // 0, which is full without a hint, and holding 3 gives -2, which shows the countdown.
  const int excess = lives.EnergyNumber() - lives.MaxEnergy();
  const bool isFull = excess >= 0;
  FitEnergyTime(isFull || isOpenShop);
  Child(kEnergyAmount)->SetActive(true);
  Child<Image>(kEnergyIcon)->SetSprite(UserData::GetResourceIcon(Shown().energy, ResourceSubType::Big));
  InitMoney(Shown().energy, std::min(lives.EnergyNumber(), lives.MaxEnergy()));
  Child(kEnergyHint)->SetActive(excess > 0);
  Lobby::SetText(*Child(kEnergyHint), "Text", std::to_string(excess));
  // The "+" is offered only when a life is missing and the shop is not the place where the bar
  // stands.
  Child(kEnergyAdd)->SetActive(!isFull && !isOpenShop);
  Lobby::SetText(OwnNode(), kEnergyTime,
                 isFull ? Localized("UI_store_energy_full_text") : Countdown(lives.LeftAutoAddEnergyTime()));
  _energyShowType = EnergyShowType::NextAddCountDown;
}

void UIResourcesGroupController::ShowUnlimitedLives(int64_t millisecondsLeft) {
  FitEnergyTime(true);
  Child(kEnergyHint)->SetActive(false);
  // The amount, icon and "+" change only on entering this state, so the redraw each second
  // rewrites just the time. ShowLives sets all three again when the unlimited time ends.
  if (_energyShowType != EnergyShowType::Infinite) {
    Child(kEnergyAmount)->SetActive(false);
    Child<Image>(kEnergyIcon)->SetSprite(UserData::GetResourceIcon(Shown().unlimitedEnergy, ResourceSubType::Big));
    Child(kEnergyAdd)->SetActive(false);
  }
  Lobby::SetText(OwnNode(), kEnergyTime, Countdown(millisecondsLeft));
  // Set last, since the test above needs the state that was drawn before this call.
  _energyShowType = EnergyShowType::Infinite;
}

}  // namespace velmora

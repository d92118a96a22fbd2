/*
 * Fills and drives a handful of small reward windows: the coin counter, the golden-tile reward,
 * the compensation and the star chest. Each wires its buttons or events in PrivateAwake and reads
 * what it shows from the wallet, the configuration or the saved home record. The compensation
 * window parses its setting once, keeps the rewards it has shown and pays out exactly those on a
 * claim.
 */
#include "app/rewards/small_windows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/backhome/back_home_control.h"
#include "app/backhome/ports.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "configs/global_config_manager.h"
#include "configs/rows/level_rows.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/utils.h"
#include "game/tile/core/m3_const.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/haptics.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {}  // namespace

std::vector<std::pair<int, ResData>> CompensationSlots(std::string_view setting) {
  constexpr size_t kSlots = 2;
  auto entries = Strings::Split(setting, ';');
  // The minimum matters: resizing a one-entry list straight to two would add an empty entry.
  entries.resize(std::min(entries.size(), kSlots));
  std::vector<std::pair<int, ResData>> slots;
  for (size_t slot = 0; slot < entries.size(); ++slot) {
    const auto fields = Strings::Split(entries[slot], ',');
    // Skips the entry but not its number: ";5,1" yields only slot 1, with 5 as the id and 1 as the
    // count.
    if (fields.size() < 2) continue;
    const auto id = Numbers::TryParseInt(fields[0]);
    const auto count = Numbers::TryParseInt(fields[1]);
    if (!id || !count) {
      DebugUtil::LogError("compensate_item: cannot read {0}", entries[slot]);
      // Stops here but keeps what was read before: "8,2;x,1" still gives slot 0.
      break;
    }
    slots.emplace_back(static_cast<int>(slot), ResData(*id, *count));
  }
  return slots;
}

void UICurrentCoinsController::PrivateAwake() {
  using namespace EventEnum;
  isPlayDefaultAudio = false;
  EventDispatcher& bus = EventDispatcher::Instance();
  for (const char* name : std::initializer_list<const char*>{
           OnIAPItemPaid, ReviveUsedCoins, DailyChallengeNewUsedCoins, BuyPropsInGame, ReviveAdBuyCoins, FreeCoins,
           ThreeGiftPackGetReward, ThreeGiftPackBeeGetReward, SMThreeGiftPackGetReward}) {
    bus.AddEventListener(name, Bind(this, &UICurrentCoinsController::UserDataUpdate));
  }
  bus.AddEventListener(FreeCoinsPressHide, Bind(this, &UICurrentCoinsController::FadeTo, 0.f));
  bus.AddEventListener(FreeCoinsPressShow, Bind(this, &UICurrentCoinsController::FadeTo, 1.f));
  // The events tell only of later changes, so the first figure is drawn here.
  UserDataUpdate();
}

void UICurrentCoinsController::UserDataUpdate() {
  SetText("Info/Text", CommonUtils::FormatNumber(UserData::Instance().GetRes(ResourceId::Coin)));
}

void UICurrentCoinsController::FadeTo(float alpha) {
  // Hiding and showing can follow each other quickly; the running fade is stopped so that two
  // tweens do not pull at the same alpha.
  _fade.Kill();
  _fade = Tweens::Fade(Get<CanvasGroup>(), alpha, M3Const::kUIReviveShowOrHide);
  // The exact comparison holds because the listeners pass the literals 0 and 1. Only a finished
  // hide gives the haptic.
  if (alpha == 0) _fade.OnComplete([] { ShakeManager::Instance().FailViewClick(); });
}

void UIMainRewardItemController::PrivateAwake() {
  // The callback is looked up at the click, so one assigned after this point is still the one that
  // runs. It must be set by then.
  OnClick("Root/ButtonStart", [this] { onClickEnd(); });
  UpdateUI();
}

void UIMainRewardItemController::UpdateUI() {
  // Without a present step the picture and the count stay as they were.
  if (const auto step = goldenTiles->CurrentStep()) ShowReward(step->reward);
}

void UIMainRewardItemController::UpdateUIInfo(const TableGoldenTileConfig& rewardConfig) {
  // The first entry of the bonus list is the resource's id and the second its count, so the row
  // needs at least two.
  ShowReward(ResData(rewardConfig.bonusList.at(0), rewardConfig.bonusList.at(1)));
}

void UIMainRewardItemController::ShowReward(const ResData& reward) {
  Child<Image>("Root/Package")->SetSprite(UserData::GetResourceIcon(reward.id, reward.extra, ResourceSubType::Gold));
  SetText("Root/Package/Text", CommonUtils::FormatNumber(reward.count));
}

void UIMainRewardItemController::RewardBoxHide(Vec3 targetPos, float moveTime) {
  const Vec3 start = OwnNode().Position();
  // The path bends through the midpoint with its depth set to 0: from (0, 4, 2) to (6, 0, 4) it
  // passes (3, 2, 0). It starts at the window's own position, not at the picture's.
  Tweens::Path(Child("Root/Package"), {start, WithZ((start + targetPos) / 2.f, 0), targetPos}, moveTime,
               PathType::CatmullRom);
}

void UIPopupCompensateController::PrivateAwake() {
  OnClick("Root/ButtonClaim", Bind(this, &UIPopupCompensateController::OnClaim));
  const std::string setting = GlobalConfigManager::Instance().GetGlobalConfigNumberValue("compensate_item");
  for (const auto& [index, reward] : CompensationSlots(setting)) {
    // Slots count from 0 and the nodes from 1, so slot 1 fills Reward2. A slot without a reward is
    // not switched on here.
    const std::string slot = fmt::format("Root/RewardGroup/Reward{}", index + 1);
    Child(slot)->SetActive(true);
    Child<Image>(slot + "/Icon")->SetSprite(UserData::GetResourceIcon(reward.id, reward.extra, ResourceSubType::Small));
    SetText(slot + "/Text", CommonUtils::FormatNumber(reward.count));
    _rewards.push_back(reward);
  }
}

void UIPopupCompensateController::OnClaim() {
  // The wallet is credited before the animation starts, so the payment does not wait for it.
  UserData::Instance().AddRes(_rewards, {});
  // The callback captures nothing of the window, so it can run after the window has closed.
  BackHomeControl::StartResUpdateAnim(_rewards, [] {
    CoroutineManager::Run(BackHomeControl::GuideLogic());
    StorageManager::GetStorage<StorageHome>()->SetIsCompensate(true);
  });
  CloseWindowWithinUIMgr();
}

void UIPopupBoxController::PrivateAwake() {
  OnClick("Root/ButtonGroup/ButtonAds", Bind(this, &UIPopupBoxController::OnPlayButton));
  OnClick("Root/BgPopupBoandBig/ButtonClose", [this] { CloseWithAnimator(); });
}

void UIPopupBoxController::OnOpenWindow(const Args&) {
  const int opened = StorageManager::GetStorage<StorageHome>()->StarBoxCount();
  // The number of chests already opened picks the row of the next one. Where there is none, the
  // texts are left untouched.
  const auto chest = GlobalConfigManager::Instance().GetTableStarChest(opened);
  if (!chest) return;
  SetText("Root/MiddleGroup/TextHint", Localized("UI_star_chest_desc", chest->starNum));
  SetText("Root/MiddleGroup/Slider/Label", fmt::format("0/{}", chest->starNum));
}

void UIPopupBoxController::OnPlayButton() {
  CloseWindowWithinUIMgr();
  // Goes by way of the transition state, which is handed Game as the state to follow.
  SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::Game});
}

}  // namespace velmora

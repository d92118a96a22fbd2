#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "framework/events/item_events.h"

#include "assets/resources_manager.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/timing/time.h"
#include "framework/utils/time_utils.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "network/analytics/game_bi_manager.h"
#include "platform/device.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr auto kRefreshBoostEvent = "RefreshBoost";
constexpr auto kLightningCell = "Root/Root1/InsideGroup/PropsGruop/PropItem1";
constexpr auto kClockCell = "Root/Root1/InsideGroup/PropsGruop/PropItem2";

int MainDifficulty() {
  RcModel& model = RcModel::Instance();
  return model.GetDifficulty(model.GetMainLevel());
}

// The tier of a streak: the last row whose streak it has reached.
const TMatchLevelOffersPort::HatterTier* TierOf(const std::vector<TMatchLevelOffersPort::HatterTier>& tiers,
                                                int streak) {
  for (auto tier = tiers.rbegin(); tier != tiers.rend(); ++tier) {
    if (tier->Times <= streak) return &*tier;
  }
  return nullptr;
}

// What the window shows of the level to come as it opens, on the window or on a stand-in of it: its number, its
// difficulty, the golden hatter and the week's collection.
void DressForLevel(Node& window) {
  RcModel& model = RcModel::Instance();
  const int level = model.GetMainLevel();
  const int d = MainDifficulty();
  CommonUtils3::TMatchRefreshImageByDifficulty(&window, d);
  window.Child<Text>("Root/Root1/BGGroup/Title")
      ->OwnNode()
      .GetOrAdd<LocalizeTextMeshProUGUI>()
      ->SetText(Localized("UI_normal_mode_name", level));
  const Ref<Image> tagIcon = window.Child<Image>("Root/Root1/PlayButton/TagIcon");
  const Ref<Image> diffTag = window.Child<Image>("Root/Root1/InsideGroup/DiffTag");
  tagIcon->OwnNode().SetActive(d != 1);
  diffTag->OwnNode().SetActive(d != 1);
  if (d == 2 || d == 3) {
    ResourcesManager& resources = ResourcesManager::Instance();
    const bool hard = d == 2;
    if (const auto tag =
            resources.GetSpriteVariant("RcCommon", hard ? "ui_common_level_tag_1" : "ui_common_level_tag_2"))
      tagIcon->SetSprite(tag);
    if (const auto title = resources.GetSpriteVariant(
            "RcCommon", hard ? "ui_common_level1_title_diffhard" : "ui_common_level1_title_diffsuperhard"))
      diffTag->SetSprite(title);
    const std::string_view term = hard ? "UI_levelstart_level_empty1" : "UI_levelstart_level_empty2";
    tagIcon->OwnNode().Child<LocalizeTextMeshProUGUI>("Text")->SetTerm(term);
    diffTag->OwnNode().Child<LocalizeTextMeshProUGUI>("LevelText")->SetTerm(term);
  }
  const Ref<Node> hatter = window.Child("Root/Root2");
  const bool hatterOpen = level >= TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
  hatter->SetActive(hatterOpen);
  if (hatterOpen) hatter->GetOrAdd<IFRcYellowHat>()->SetSliderValue(0.33f, 0.66f);
  window.Child("Root/UIEntrance1")->GetOrAdd<IFRcLevelPrepareWeeklyChallenge>();
}

// The same with the boosts' cells, which the window sets up once the guides have been told it opened.
void DressStandIn(Node& window) {
  DressForLevel(window);
  window.Child(kLightningCell)->GetOrAdd<IFTMatchBoostItem>()->Init(RcModel::kLighting, /*guided=*/false);
  window.Child(kClockCell)->GetOrAdd<IFTMatchBoostItem>()->Init(RcModel::kClock, /*guided=*/false);
}

}  // namespace

// The golden hatter's progress.

void IFRcYellowHat::Awake() {
  _winCnt = RcModel::StorageTMatch().GoldenHatter().WinningStreakCnt();
  const auto tiers = tripleMatchLevelOffers->GoldenHatterTiers();
  for (size_t i = 0; i < tiers.size(); ++i) {
    const Ref<Node> item = OwnNode().Find(fmt::format("InsideGroup/Item{0}", i + 1));
    if (!item) continue;
    // A tier that drops fewer boosts shows no picture for those that it does not drop, and a lone boost stands in the
    // middle of its card.
    const auto& counts = tiers[i].RewardCnt;
    for (size_t prop = 0; prop < 2; ++prop) {
      const Ref<Node> shown = item->Child(fmt::format("Prop{}", prop + 1));
      shown->SetActive(prop < counts.size());
      shown->Child<Text>("NumberText")->SetText(prop < counts.size() ? std::to_string(counts[prop]) : "");
      if (counts.size() == 1 && prop == 0) {
        const Vec3 at = shown->LocalPosition();
        shown->SetLocalPosition({0, at.y, at.z});
      }
    }
    const bool on = _winCnt >= static_cast<int>(i) + 1;
    item->Child("ON")->SetActive(on);
    const bool current = _winCnt < 3 ? static_cast<int>(i) + 1 == _winCnt : i == 2;
    if (on) item->Child("ON/BuffIcon_outline")->SetActive(current);
  }
  SetSliderValue(kHelpRatio1, kHelpRatio2);
}

void IFRcYellowHat::SetSliderValue(float r1, float r2) {
  _winCnt = RcModel::StorageTMatch().GoldenHatter().WinningStreakCnt();
  const auto tiers = tripleMatchLevelOffers->GoldenHatterTiers();
  const auto* tier = TierOf(tiers, _winCnt);
  const float value = !tier ? 0 : tier->Times == 1 ? r1 : tier->Times == 2 ? r2 : tier->Times / 3.f;
  OwnNode().Child<Slider>("Slider")->SetValueWithoutNotify(value);
}

void IFRcYwllowHatHelp::Open() { UIManagerForRcOnly::Instance().OpenWindow<IFRcYwllowHatHelp>(kPath); }

// Its pictures by the level's difficulty, as it opens; its letters are left to its first frame.
void IFRcYwllowHatHelp::Prepare() {
  UIManagerForRcOnly::Instance().PrepareWindow<IFRcYwllowHatHelp>(
      kPath, [](Node& window) { CommonUtils3::TMatchRefreshImageByDifficulty(&window, MainDifficulty()); }, false);
}

void IFRcYwllowHatHelp::OnOpenWindow(const UIWindowDataPtr&) {
  CommonUtils3::TMatchRefreshImageByDifficulty(&OwnNode(), MainDifficulty());
  Child("Root/InsideGroup")->GetOrAdd<IFRcYellowHat>();
  SetClickListener("Root/BGGroup/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/PlayButton", [this] { CloseWindowWithinUIMgr(true); });
}

// The weekly part.

void IFRcLevelPrepareWeeklyChallenge::Awake() {
  isUnlock = tripleMatchLevelOffers->WeeklyUnlocked();
  Refresh();
  UpdateTimes();
}

void IFRcLevelPrepareWeeklyChallenge::Refresh() {
  isUnlock = tripleMatchLevelOffers->WeeklyUnlocked();
  if (!isUnlock || !thisDevice->IsOnline()) return OwnNode().SetActive(false);
  if (const auto sprite = CommonUtils3::GetItemSprite(tripleMatchLevelOffers->WeeklyCollectItemId()))
    OwnNode().Child<Image>("UICommonItem/Icon")->SetSprite(sprite);
  hasBuff = ItemModel::Instance().IsUnlimitedItem(IFRcLevelPrepareView::kBuffItemId);
  OwnNode().Child("UICommonItem/TagImage")->SetActive(hasBuff);
  OwnNode().Child("UICommonItem/Double")->SetActive(hasBuff);
  const float p = tripleMatchLevelOffers->WeeklyProgress();
  OwnNode().Child<Image>("Fill")->SetFillAmount(0.1f + 0.8f * std::clamp(p, 0.f, 1.f));
}

void IFRcLevelPrepareWeeklyChallenge::Update() {
  _tick += Time::DeltaTime();
  if (_tick <= 1) return;
  _tick = 0;
  UpdateTimes();
}

void IFRcLevelPrepareWeeklyChallenge::UpdateTimes() {
  if (!isUnlock) return;
  if (hasBuff) {
    const uint64_t left = ItemModel::Instance().GetCountdown(IFRcLevelPrepareView::kBuffItemId);
    OwnNode()
        .Child<Text>("UICommonItem/TagImage/NumberText")
        ->SetText(TimeUtils::GetTimeString(static_cast<int>(left / 1000)));
  }
  OwnNode().Child<Text>("DescribeBG/Text")->SetText(tripleMatchLevelOffers->WeeklyTimeLeft());
}

// The prepare window.

void IFRcLevelPrepareView::TryToOpen() {
  if (IFRcRootLevelButton::MaxLevel >= RcModel::Instance().GetMainLevel()) Open();
}

void IFRcLevelPrepareView::Open() { UIManagerForRcOnly::Instance().OpenWindow<IFRcLevelPrepareView>(kPath); }

void IFRcLevelPrepareView::PrivateAwake() {}

// Read in the frame that readied the window, its two atlases took some 5 ms of it: they are read on other threads
// first, and its stand-in goes through a frame of the lobby once they are in hand, so that the tap on the level button
// finds its letters drawn. An atlas that cannot be read would be asked for again in every frame: past these the window
// is left to its opening.
Routine IFRcLevelPrepareView::PrepareWhenReady() {
  constexpr int kMostFrames = 120;
  UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
  for (int frame = 0; !windows.PreloadWindow<IFRcLevelPrepareView>(kPath); ++frame) {
    if (frame == kMostFrames) co_return;
    co_await NextFrame();
  }
  co_await NextFrame();
  windows.PrepareWindow<IFRcLevelPrepareView>(kPath, DressStandIn);
}

void IFRcLevelPrepareView::OnOpenWindow(const UIWindowDataPtr&) {
  const int level = RcModel::Instance().GetMainLevel();
  tripleMatchLevelOffers->PassEnterLevel(MainDifficulty());
  DressForLevel(OwnNode());
  SetClickListener("Root/Root2/InsideGroup/HelpButton", Bind(this, &IFRcLevelPrepareView::GoldenHatterHelpOnClick));
  SetClickListener("Root/Root1/PlayButton", Bind(this, &IFRcLevelPrepareView::PlayOnClick));
  SetClickListener("Root/Root1/BGGroup/CloseButton", Bind(this, &IFRcLevelPrepareView::CloseOnClick));
  if (MatchGuideSubSystemTM::HasInstance())
    MatchGuideSubSystemTM::Instance().Trigger(GuideTriggerTM::LevelPrepareOpen, std::to_string(level));
  item1 = Child(kLightningCell)->GetOrAdd<IFTMatchBoostItem>();
  item1->Init(RcModel::kLighting);
  item2 = Child(kClockCell)->GetOrAdd<IFTMatchBoostItem>();
  item2->Init(RcModel::kClock);
  HideItemBar();
  const ItemModel& items = ItemModel::Instance();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchEnterPreGame, level,
                                          items.GetNum(RcModel::kLighting), items.GetNum(RcModel::kClock));
  _listening.Add(kRefreshBoostEvent, Bind(this, &IFRcLevelPrepareView::RefreshBoost));
  // A boost that arrives while the window is open, bought in a shop over it or claimed, shows in its cell at once.
  _listening.Add(ItemChangeEvent::kName, Bind(this, &IFRcLevelPrepareView::RefreshBoost));
}

void IFRcLevelPrepareView::RefreshBoost(const BaseEvent&) {
  if (item1) item1->RefreshBoostItem();
  if (item2) item2->RefreshBoostItem();
}

void IFRcLevelPrepareView::PlayOnClick() {
  ItemModel& items = ItemModel::Instance();
  RcModel& model = RcModel::Instance();
  const bool unlimited = items.IsUnlimitedItem(RcModel::kTMTicket);
  const int price = model.GetTicketNumToStart();
  if (!unlimited && items.GetNum(RcModel::kTMTicket) < price) return LevelWindows::OpenOutOfLives();
  if (!unlimited && !items.Cost(RcModel::kTMTicket, price, {}, true)) return;
  model.EnterGameIsUnlimitedState = unlimited;
  model.EnterMatchGame();
}

void IFRcLevelPrepareView::CloseOnClick() {
  const bool inLevel = RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatch);
  CloseWindowWithinUIMgr(true);
  if (inLevel) RcSystem::ExitMatchGame(nullptr, false, 0);
}

void IFRcLevelPrepareView::OnCloseWindow(bool) {
  item1 = item2 = nullptr;
  tripleMatchScreens->FinishCurrentLobbyTask();
  _listening.Clear();
}

}  // namespace velmora

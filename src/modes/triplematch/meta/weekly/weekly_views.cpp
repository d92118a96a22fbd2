/*
 * Draws one weekly reward and the week's progress bar from the weekly model and the item
 * configuration. The bar's refresh sets the item picture, the buff marks and the slider, then
 * turns the current step into view parameters and hands them to the reward view. The presence of
 * buff data in those parameters decides between the amount badge and the double badge. While the
 * buff runs, a tick of about a second rewrites its countdown, and a countdown at zero leads back
 * to a full refresh.
 */
#include "modes/triplematch/meta/weekly/weekly_views.h"

#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/timing/time.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

// Half as bright, as it stands.
Color Dimmed(Color color) { return {color.r / 2, color.g / 2, color.b / 2, color.a}; }

// The cast comes before the multiplication, so the product is 64 bits wide: 3,000,000 gives
// 3,000,000,000, which a 32-bit int could not hold. An item without a configuration counts as 0.
std::string DurationOf(int itemId) {
  const auto config = ItemModel::Instance().GetConfigById(itemId);
  return CommonUtils3::FormatPropItemTime(static_cast<int64_t>(config ? config->AmountPerUnit() : 0) * 1000);
}

// Null while no controller exists. The callers then leave the bar as it is.
WeeklyChallengeController* Controller() {
  return WeeklyChallengeController::HasInstance() ? &WeeklyChallengeController::Instance() : nullptr;
}

}  // namespace

// The reward view.

void RcWeeklyChallengeItem::Awake() {
  RcItemView::Awake();
  coin = Child("Coin");
  coinNumberText = Child<LocalizeTextMeshProUGUI>("Coin/NumberText");
  doubleGroup = Child("Double");
  doubleNumberText = Child<LocalizeTextMeshProUGUI>("Double/NumberText");
  countlessImage = Child("Countless/Image");
  // Awake can run again through Refresh, when a colour may already be grey. The colours of the
  // first pass are therefore kept.
  if (!_plainColors.empty()) return;
  for (const Ref<Node>& node : {infiniteTag, tagImage, doubleGroup, countLess, countlessImage, coin}) {
    if (const Ref<Image> image = node ? node->Get<Image>() : nullptr)
      _plainColors.emplace_back(image, image->GetColor());
  }
}

void RcWeeklyChallengeItem::Refresh(const RcItemViewPars& pars) {
  RcItemView::Refresh(pars);
  // A refresh may come before Awake has run; an empty coin is the sign of that.
  if (!coin) Awake();
  if (infiniteText) infiniteTextColor = infiniteText->GetColor();
  doubleNumberTextColor = doubleNumberText->GetColor();
  coinNumberTextColor = coinNumberText->GetColor();

  const ItemModel& items = ItemModel::Instance();
  const auto config = items.GetConfigById(pars.data.id);
  if (text) text->OwnNode().SetActive(false);
  if (numBg) numBg->SetActive(false);
  coin->SetActive(config && config->InfinityIcon < 2);
  doubleGroup->SetActive(false);
  // An item that adds time shows how long one unit lasts, and the others show their count.
  const bool timed = config && config->Kind() == ItemType::AddDuration;
  coinNumberText->SetText(timed ? DurationOf(pars.data.id) : CommonUtils::FormatNumber(pars.data.cnt));

  // Plain parameters fail the cast and stop here with the amount badge. For a buff, the badge
  // gives way to the double group, and the duration comes from the buff's own id, because data.id
  // then names the week's collected item.
  const auto* weekly = dynamic_cast<const UitRcWeeklyChallengeItemPars*>(&pars);
  if (!weekly || !weekly->buffData) return;
  coin->SetActive(false);
  doubleGroup->SetActive(true);
  if (tagImage) tagImage->SetActive(true);
  if (infiniteText) infiniteText->SetText(DurationOf(weekly->buffData->id));
}

void RcWeeklyChallengeItem::SetColor(bool gray) {
  const Color tint = gray ? grayColor : kWhite;
  if (icon) icon->SetColor(tint);
  // The tint multiplies the recorded colour: a channel of 0.8 turns to 0.4 in grey, and white
  // gives 0.8 back.
  for (const auto& [image, plain] : _plainColors) {
    if (image) image->SetColor({plain.r * tint.r, plain.g * tint.g, plain.b * tint.b, plain.a * tint.a});
  }
  if (text) text->SetColor(tint);
  // Starts from the stored colour and not from the label's present one, so two grey calls in a row
  // do not darken it twice.
  const auto shade = [gray](const Ref<LocalizeTextMeshProUGUI>& label, Color normal) {
    if (label) label->SetColor(gray ? Dimmed(normal) : normal);
  };
  shade(infiniteText, infiniteTextColor);
  shade(doubleNumberText, doubleNumberTextColor);
  shade(coinNumberText, coinNumberTextColor);
}

// The progress view.

void RcWeeklyChallengePrgs::Find() {
  // Awake, Refresh and SetColor all call this, and whichever comes first does the lookups.
  if (_found) return;
  _found = true;
  // The member Slider hides the class of the same name here, hence the qualified type.
  Slider = OwnNode().Get<velmora::Slider>();
  _background = Child<Image>("Background");
  _fill = Child<Image>("Fill Area/Fill");
  PlanText = Child<LocalizeTextMeshProUGUI>("PlanText");
  TargetIconGroup = Child("TargetIcon");
  TargetIcon = Child<Image>("TargetIcon/Icon");
  TargetIconBuffTime = Child<LocalizeTextMeshProUGUI>("TargetIcon/TagImage/NumberText");
  _rewardGroup = Child("RewardGroup");
}

void RcWeeklyChallengePrgs::Awake() {
  Find();
  Refresh();
  UpdateTime();
}

void RcWeeklyChallengePrgs::Update() {
  constexpr float kRefreshSeconds = 1;
  _tick += Time::DeltaTime();
  // The rest beyond a second is dropped: frames of 0.4 s fire at 1.2 s and count from 0 again.
  if (_tick <= kRefreshSeconds) return;
  _tick = 0;
  UpdateTime();
}

void RcWeeklyChallengePrgs::Refresh() {
  Find();
  WeeklyChallengeController* controller = Controller();
  if (!controller) return;
  TMatchWeeklyChallengeModel& model = controller->model();
  const auto week = model.GetCurWeeklyChallengeCfg();
  if (week) TargetIcon->SetSprite(CommonUtils3::GetItemSprite(week->CollectItemId));
  RefreshHasBuff();
  SetLevelProgress();
  RewardView = _rewardGroup->GetOrAdd<RcWeeklyChallengeItem>();
  if (const auto step = model.GetCurLevelReward()) RewardView->Refresh(CreateViewParam(*step, week.get()));
}

void RcWeeklyChallengePrgs::RefreshHasBuff() {
  HasBuff = ItemModel::Instance().IsUnlimitedItem(TMatchWeeklyChallengeModel::kBuffItemId);
  TargetIconGroup->Child("TagImage")->SetActive(HasBuff);
  TargetIconGroup->Child("Double")->SetActive(HasBuff);
  // Fills in the time at once instead of leaving the old text until the next tick.
  if (HasBuff) UpdateTime();
}

void RcWeeklyChallengePrgs::UpdateTime() {
  if (!HasBuff) return;
  const uint64_t left = ItemModel::Instance().GetCountdown(TMatchWeeklyChallengeModel::kBuffItemId);
  // At zero the whole bar is drawn again, and RefreshHasBuff asks anew whether the marks still
  // belong there.
  if (left == 0) return Refresh();
  TargetIconBuffTime->SetText(CommonUtils3::FormatPropItemTime(static_cast<int64_t>(left)));
}

void RcWeeklyChallengePrgs::SetLevelProgress() {
  WeeklyChallengeController* controller = Controller();
  if (!controller) return;
  if (Slider) Slider->SetValueWithoutNotify(controller->model().GetCurLevelProgress());
  PlanText->SetText(controller->model().GetCurLevelProgressString());
}

UitRcWeeklyChallengeItemPars RcWeeklyChallengePrgs::CreateViewParam(const Rc::WeeklyChallengeReward& row,
                                                                    const Rc::WeeklyChallenge* week) {
  UitRcWeeklyChallengeItemPars pars;
  pars.data.cnt = row.RewardCnt;
  // With a buff row of id 900 and a collected item 12, data.id becomes 12 and buffData holds 900.
  // Without a week the buff's own id stands in. For other rewards buffData stays empty, which is
  // what the reward view tests.
  if (ItemModel::Instance().IsItemType(row.RewardId, ItemType::WeeklyChallengeBuff)) {
    pars.data.id = week ? week->CollectItemId : row.RewardId;
    pars.buffData = RcItemData{row.RewardId, row.RewardCnt};
  } else {
    pars.data.id = row.RewardId;
  }
  return pars;
}

void RcWeeklyChallengePrgs::SetColor(bool gray) {
  Find();
  const Color tint = gray ? _grayColor : kWhite;
  for (const Ref<Image>& image : {TargetIcon, _background, _fill}) {
    if (image) image->SetColor(tint);
  }
  PlanText->SetColor(tint);
  // The reward view is missing until a Refresh has found a controller.
  if (RewardView) RewardView->SetColor(gray);
}

}  // namespace velmora

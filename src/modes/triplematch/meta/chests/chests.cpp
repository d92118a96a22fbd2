/*
 * Runs two chests, one filled by stars and one by won levels, with the same lobby code. Each chest
 * is a ChestTraits table of functions over its own storage record, and RcChestLobby reads
 * progress, threshold and rewards through that table. A won level arrives as an event, adds its
 * gain to the record and animates the bar. A full chest opens a reward window, whose close action
 * takes off the threshold and moves on to the next chest. The two pop-ups show the same records.
 */
#include "modes/triplematch/meta/chests/chests.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "framework/utils/random_picks.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

StorageStarChest_TM& Stars() { return RcModel::StorageTMatch().StarChestTM(); }
StorageLevelChest_TM& Levels() { return RcModel::StorageTMatch().LevelChestTM(); }
const Rc::Global& Global() { return TMatchConfigManager::Instance().GlobalConfig(); }
std::string Main() { return std::to_string(RcModel::Instance().GetMainLevel()); }

const ChestTraits kStarChest{
    .unlockLevel = [] { return Global().StarChestUnlcok; },
    .progress = [] { return Stars().TotalStars(); },
    .claimed = [] { return Stars().CurIndex(); },
    .row = [](int claimed, int& threshold) -> const Rc::ChestRow* {
      // Without a row for this index the threshold is 0, which UpdateProgress treats as a chest
      // that cannot be full.
      const auto row = RcChestConfigManager::Instance().GetStarChestReward(claimed);
      threshold = row ? row->Star : 0;
      return row.get();
    },
    .gainOf =
        [](const RcLevelData& level) {
          // A level without a layout config passes 0 as its whole time.
          const float all = level.LayoutTMCfg ? static_cast<float>(level.LayoutTMCfg->LevelTimes) : 0.f;
          return TMatchStarCurrencyModel::Instance().GetStarCnt(all, level.LastTimes);
        },
    .add = [](int gain) { Stars().SetTotalStars(Stars().TotalStars() + gain); },
    .claimEnd =
        [](int threshold) {
          // The surplus carries over: 25 stars at a threshold of 20 leave 5 for the next chest.
          Stars().SetTotalStars(Stars().TotalStars() - threshold);
          Stars().SetCurIndex(Stars().CurIndex() + 1);
        },
    .reason =
        [] {
          // ClaimRewards builds this before claimEnd runs, so the total still includes the stars
          // about to be spent, and CurIndex + 1 numbers the chest being opened, counting from one.
          return ItemChangeReasonArgs(ItemChangeReason::MatchStarsChest, Main(), std::to_string(Stars().TotalStars()),
                                      std::to_string(Stars().CurIndex() + 1));
        },
    .openReward = [](std::shared_ptr<RcGetRewardPars> pars) { RcGetStarsReward::Open(std::move(pars)); },
    .openInfo = [] { RcStarChestPopUp::Open(); },
    .showsGain = true,
};

const ChestTraits kLevelChest{
    .unlockLevel = [] { return RcLevelGiftBoxMod::Instance().LevelGiftBoxUnlock(); },
    .progress = [] { return Levels().TotalLevel(); },
    .claimed = [] { return Levels().CurIndex(); },
    .row = [](int claimed, int& threshold) -> const Rc::ChestRow* {
      const auto row = RcLevelGiftBoxMod::GetLevelChestReward(claimed);
      threshold = row ? row->Level : 0;
      return row.get();
    },
    .gainOf = [](const RcLevelData&) { return 1; },
    .add = [](int gain) { Levels().SetTotalLevel(Levels().TotalLevel() + gain); },
    .claimEnd =
        [](int threshold) {
          Levels().SetTotalLevel(Levels().TotalLevel() - threshold);
          Levels().SetLastShowedLevel(0);
          Levels().SetCurIndex(Levels().CurIndex() + 1);
        },
    .reason =
        [] {
          return ItemChangeReasonArgs(ItemChangeReason::MatchLevelChest, Main(),
                                      std::to_string(Levels().CurIndex() + 1));
        },
    .openReward = [](std::shared_ptr<RcGetRewardPars> pars) { RcGetGradeReward::Open(std::move(pars)); },
    .openInfo = [] { RcLevelGiftBoxPopUp::Open(); },
    .showsGain = false,
};

}  // namespace

RcGiftBoxLobbyUI::RcGiftBoxLobbyUI() : RcChestLobby(kStarChest) {}
RcLevelGiftBoxLob::RcLevelGiftBoxLob() : RcChestLobby(kLevelChest) {}

void RcChestLobby::Awake() {
  _chestButton = Get<Button>();
  _claimButton = Find<Button>("ClaimButton");
  _fill = Find<Image>("BG/Fill");
  _effect = Find("BG/VFX");
  _text = Find<LocalizeTextMeshProUGUI>("BG/Text");
  _gainLabel = Find("UIActivityAddItems");
  if (_gainLabel) _gainText = _gainLabel->Find<LocalizeTextMeshProUGUI>("Root/NumberText");
  // Decided once, in Awake: an object that woke below the unlock level stays hidden even if the
  // level is reached while it lives.
  _shown = RcModel::Instance().GetMainLevel() >= _traits.unlockLevel();
  OwnNode().SetActive(_shown);
  // Both buttons share one handler, which chooses by _isFull, so a tap on the chest itself also
  // claims once it is full.
  for (const Ref<Button>& button : {_chestButton, _claimButton}) {
    if (button) button->onClick += Bind(this, &RcChestLobby::OnChestButtonClicked);
  }
  if (_effect) _effect->SetActive(false);
  if (_gainLabel) _gainLabel->SetActive(false);
  UpdateProgress(false);
  _listening.Add(TMatchResultExecuteEvent::kType, Bind(this, &RcChestLobby::OnTMatchResultExecute));
}

void RcChestLobby::OnDestroy() { _listening.Clear(); }

void RcChestLobby::UpdateProgress(bool isAni) {
  // A hidden star chest is skipped because its traits set showsGain. The level chest does not set
  // it and is updated even while hidden.
  if (IsDestroyed() || (_traits.showsGain && !_shown)) return;
  int threshold = 0;
  _traits.row(_traits.claimed(), threshold);
  const int total = _traits.progress();
  // With a threshold of 20, a total of 5 fills the bar to 0.25. A total of 25 makes the chest full
  // and stops the bar at 1, while the text still reads 25/20.
  _isFull = threshold > 0 && total >= threshold;
  if (_text) _text->SetText(fmt::format("{0}/{1}", total, threshold));
  const float target = threshold > 0 ? std::min(static_cast<float>(total) / threshold, 1.f) : 0.f;
  if (!isAni) {
    if (_fill) _fill->SetFillAmount(target);
    if (_claimButton) _claimButton->OwnNode().SetActive(_isFull);
    return;
  }
  // Earlier tweens are stopped first, so that two of them never drive the same fill or rotation.
  tween.Kill();
  tween2.Kill();
  if (_fill) {
    tween = Tweens::Float(_fill->FillAmount(), target, 0.2f, Guard(this, [this](float v) { _fill->SetFillAmount(v); }))
                .OnComplete(Guard(this, [this] { tween = {}; }));
  }
  // In the animated case the claim button changes only when the effect has finished turning, or at
  // once if there is no effect node.
  const auto done = Guard(this, [this] {
    if (_effect) _effect->SetActive(false);
    if (_claimButton) _claimButton->OwnNode().SetActive(_isFull);
    tween2 = {};
  });
  if (!_effect) return done();
  _effect->SetActive(true);
  // The effect turns with the fill over an arc of 240 degrees: 120 for an empty bar, 0 for a
  // half-full one and -120 for a full one.
  tween2 = Tweens::LocalRotate(_effect, Vec3(0, 0, 120 - 240 * std::max(target, 0.f)), 0.2f).OnComplete(done);
}

// Covers the whole chain: _isPlaying spans the gain label's wait, and the tweens take over in the
// same step that clears it.
bool RcChestLobby::InAction() const { return _isPlaying || tween.IsActive() || tween2.IsActive(); }

void RcChestLobby::OnTMatchResultExecute(const BaseEvent& event) {
  const auto* result = event.TryAs<TMatchResultExecuteEvent>();
  // Other execute types, lost levels and results without level data add nothing.
  if (!result || result->ExecuteType != TMatchResultExecuteType::Last || !result->LevelData || !result->LevelData->win)
    return;
  const int gain = _traits.gainOf(*result->LevelData);
  // Stored before anything is animated, so the gain is kept even if the lobby goes away during the
  // animation.
  _traits.add(gain);
  if (!_traits.showsGain) return UpdateProgress(true);
  // Counted while hidden below its level, shown once it is reached.
  if (!_shown) return;
  StartRoutine(ShowGain(Ref<RcChestLobby>(this), gain));
}

// Takes a Ref instead of using this, because the lobby can be destroyed during the wait. After
// co_await, self must be tested before it is used.
Routine RcChestLobby::ShowGain(Ref<RcChestLobby> self, int gain) {
  float seconds = 0;
  if (self->_gainLabel) {
    // Switched off and on again so that a label still showing from an earlier gain starts afresh.
    self->_gainLabel->SetActive(false);
    self->_gainLabel->SetActive(true);
    if (self->_gainText) self->_gainText->SetText(fmt::format("+{0}", gain));
    if (const Ref<Animator> animator = self->_gainLabel->Get<Animator>()) {
      animator->Play("appear01");
      // The length is cut to whole milliseconds, so 1.2345 seconds becomes 1.234. Without a clip
      // the wait stays 0.
      if (animator->CurrentClip()) seconds = static_cast<int>(animator->CurrentLength() * 1000) / 1000.f;
    }
  }
  self->_isPlaying = true;
  co_await Seconds(seconds);
  if (!self) co_return;
  self->_isPlaying = false;
  self->UpdateProgress(true);
}

void RcChestLobby::OnChestButtonClicked() {
  if (_isFull) return ClaimRewards();
  _traits.openInfo();
}

std::vector<RcItemData> RcChestLobby::Draw(const Rc::ChestRow& row) {
  std::vector<RcItemData> rewards;
  // Draws one entry by weight, the same index serving all three lists: a result of 2 takes ids[2]
  // with counts[2]. If ids or counts is too short for the index, the group gives nothing, so a
  // chest yields three rewards at most.
  const auto group = [&](const std::vector<int>& ids, const std::vector<int>& counts, const std::vector<int>& weights) {
    const int index = CommonUtils::GetRandomWeightResult(weights);
    if (index < static_cast<int>(ids.size()) && index < static_cast<int>(counts.size()))
      rewards.push_back({ids[index], counts[index]});
  };
  group(row.RandomRewardID1, row.RandomRewardCnt1, row.RandomRewardPro1);
  group(row.RandomRewardID2, row.RandomRewardCnt2, row.RandomRewardPro2);
  group(row.RandomRewardID3, row.RandomRewardCnt3, row.RandomRewardPro3);
  return rewards;
}

std::vector<RcItemData> RcChestLobby::GenerateReward() const {
  int threshold = 0;
  const Rc::ChestRow* row = _traits.row(_traits.claimed(), threshold);
  // No row for the claimed count means an empty reward list rather than an error.
  return row ? Draw(*row) : std::vector<RcItemData>{};
}

void RcChestLobby::ClaimRewards() {
  auto pars = std::make_shared<RcGetRewardPars>();
  // Drawn once, here, so the reward is settled before the window opens.
  pars->itemDatas = GenerateReward();
  pars->itemChangeReasonArgs = _traits.reason();
  // Values, not this: the chest advances when the window closes, also if the lobby is gone by then.
  const ChestTraits* traits = &_traits;
  const Ref<RcChestLobby> self(this);
  // The record changes only when this runs. Until then the same chest still counts as full, and
  // its threshold is looked up again from the unchanged claimed count.
  pars->closeAction = [traits, self] {
    int threshold = 0;
    traits->row(traits->claimed(), threshold);
    traits->claimEnd(threshold);
    if (self) self->UpdateProgress(false);
  };
  _traits.openReward(std::move(pars));
}

int RcLevelGiftBoxMod::LevelGiftBoxUnlock() const { return Global().LevelChestUnlcok; }

RowPtr<Rc::LevelChest> RcLevelGiftBoxMod::GetLevelChestReward(int curIndex) {
  return RcChestConfigManager::Instance().GetLevelChestReward(curIndex);
}

void RcLevelGiftBoxMod::InitModel() {
  // Credits one level when the main level is exactly the unlock level and nothing is counted yet.
  // A repeated call finds 1 and changes nothing, and a player already past that level gets no
  // credit.
  if (RcModel::Instance().GetMainLevel() == LevelGiftBoxUnlock() && Levels().TotalLevel() == 0)
    Levels().SetTotalLevel(1);
}

Ref<RcStarChestPopUp> RcStarChestPopUp::Open() {
  return UIManagerForRcOnly::Instance().OpenWindow<RcStarChestPopUp>(kPath);
}

void RcStarChestPopUp::OnOpenWindow(const UIWindowDataPtr&) {
  const auto close = Guard(this, [this] { CloseWindowWithinUIMgr(true, true); });
  SetClickListener("Root/ContinueButton", close);
  SetClickListener("Root/CloseButton", close);
  int threshold = 0;
  // Looked up at opening, so the window shows the progress of that moment and does not follow
  // later changes.
  kStarChest.row(kStarChest.claimed(), threshold);
  const int total = kStarChest.progress();
  if (const auto slider = Find<Slider>("Root/InsideGroup/Slider"))
    slider->SetNormalizedValue(threshold > 0 ? std::min(static_cast<float>(total) / threshold, 1.f) : 0.f);
  // Capped at the threshold, unlike the lobby's label: 25 stars of 20 read 20/20 here.
  if (const auto text = Find<LocalizeTextMeshProUGUI>("Root/InsideGroup/Slider/PlanText"))
    text->SetText(fmt::format("{0}/{1}", std::min(total, threshold), threshold));
  HideItemBar();
}

Ref<RcLevelGiftBoxPopUp> RcLevelGiftBoxPopUp::Open() {
  return UIManagerForRcOnly::Instance().OpenWindow<RcLevelGiftBoxPopUp>(kPath);
}

void RcLevelGiftBoxPopUp::OnOpenWindow(const UIWindowDataPtr&) {
  const auto close = Guard(this, [this] { CloseWindowWithinUIMgr(true, true); });
  SetClickListener("Root/ContinueButton", close);
  SetClickListener("Root/CloseButton", close);
  int threshold = 0;
  kLevelChest.row(kLevelChest.claimed(), threshold);
  // The main level at which the chest fills: with a threshold of 10, 4 levels counted and main
  // level 23, 6 are still needed and the text names 29.
  const int target = threshold + RcModel::Instance().GetMainLevel() - Levels().TotalLevel();
  // The target is captured by value, so the delayed text shows the number worked out at opening.
  CallAfter(0.01f, Guard(this, [this, target] {
              if (const auto help = Find<LocalizeTextMeshProUGUI>("Root/InsideGroup/HelpText"))
                help->SetText(Localized("UI_common_level_desc", target));
            }));
  HideItemBar();
}

}  // namespace velmora

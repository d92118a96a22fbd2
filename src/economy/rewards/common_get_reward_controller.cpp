/*
 * Shows a list of rewards cell by cell and hands them over when the player claims, with an
 * optional video that doubles them first. All the static entry points lead to Open, whose
 * arguments OnOpenWindow reads back by position into the claim. From then on two pieces of state
 * decide what a press may do: `_closing` marks a claim already made, and `_doubling` follows the
 * video from offer to result. The window can be opened again while it is closing, so OnOpenWindow
 * resets what the last opening left behind.
 */
#include "economy/rewards/common_get_reward_controller.h"

#include "assets/resources_manager.h"
#include "configs/ad_const_define.h"
#include "economy/rewards/reward_item.h"
#include "economy/wallet/ports.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/button.h"
#include "engine/scene/rect_transform.h"
#include "network/kept_claims.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Self = CommonGetRewardController::Self;

// These match the argument order in ShowUI and ShowAndUpdateUserData: rewards, callback, credit
// flag, reason.
constexpr int kCallbackArg = 1;
constexpr int kReasonArg = 3;
constexpr float kCellSeconds = 0.2f;
constexpr float kCloseSeconds = 0.2f;

// A few rewards stand large in one row; many shrink to fit the same space.
void FitCells(Node& content, int count) {
  constexpr float kLargest = 1.35f;
  const auto grid = content.Require<GridLayout>();
  // Up to three rewards share one row, four make a two by two square, five to nine use three
  // columns and more use four. The lower bound of one keeps an empty list from dividing by zero.
  grid->columns = count <= 3 ? std::max(count, 1) : count == 4 ? 2 : count <= 9 ? 3 : 4;
  // Rounds up, so that a part-filled row still counts: ten rewards in four columns give (10 + 3) /
  // 4 = 3 rows.
  const int rows = std::max((count + grid->columns - 1) / grid->columns, 1);
  const Vec2 fit = content.Parent()->GetRect()->Size() / (grid->cell * Vec2(grid->columns, rows));
  // One scale serves both axes, so cells keep their shape; the tighter axis decides, up to the
  // cap.
  content.SetLocalScale(std::min({fit.x, fit.y, kLargest}));
}

}  // namespace

Self CommonGetRewardController::Open(const Args& args, bool isPop) {
  return UIManager::Instance().OpenWindow(UINameConst::UIReward, isPop, args).As<CommonGetRewardController>();
}

Self CommonGetRewardController::Show(ResList rewards, Action<> callback) {
  return ShowUI(std::move(rewards), /*isPop=*/true, std::move(callback));
}

Self CommonGetRewardController::Show(ResList rewards, bool isOnlyUI, Action<> callback) {
  const Self window = Show(std::move(rewards), std::move(callback));
  // Set after the window has opened, because OnOpenWindow clears the flag for each opening.
  if (window) window->_isOnlyUI = isOnlyUI;
  return window;
}

Self CommonGetRewardController::ShowUI(ResList rewards, bool isPop, Action<> callback) {
  return Open({std::move(rewards), std::move(callback), false}, isPop);
}

Self CommonGetRewardController::ShowAndUpdateUserData(ResList rewards, const ItemChangeReasonArgs& bi,
                                                      Action<> callback) {
  return Open({std::move(rewards), std::move(callback), true, bi}, /*isPop=*/true);
}

void CommonGetRewardController::PrivateAwake() {
  _textTitle = Child<LocalizeTextMeshProUGUI>("TitleText");
  _textButton = Child<LocalizeTextMeshProUGUI>("Button/BurronText_Green");
  _desText = Child<LocalizeTextMeshProUGUI>("Button/DecText");
  _content = Child("ContentGroup/Content");
  _adLoading = Child("LoadingButton");
  _adObj = OnClick("ButtonWatch", Bind(this, &CommonGetRewardController::OnRvWatchClick))->GetNode();
  // Silent here because OnClaimButton plays the sound itself, and only for a claim that it
  // accepts.
  _claimBtn = OnClick("Button", Bind(this, &CommonGetRewardController::OnClaimButton), /*playAudio=*/false);
}

void CommonGetRewardController::OnOpenWindow(const Args& args) {
  AudioManager::Instance().PlaySound("sfx_g_get_reward");
  // A caller that was just answered may open the window again before it has gone.
  if (_closing) Get<Animator>()->Play(UIAnimationConst::Appear);
  // Stops the pending close, which would otherwise take the new rewards away with the window. It
  // follows the check above, which needs to see the handle still set.
  StopRoutine(_closing);
  // An offer belongs to one opening; a caller who wants it again calls
  // ShowAndBindingDailySignDouble after opening.
  EndDoubleOffer();
  // Leaving the Watching state also makes OnRvResult ignore a video result that arrives late from
  // the previous opening.
  _doubling = Doubling::None;
  _isOnlyUI = false;
  _claim.Begin(args, kCallbackArg, kReasonArg);
  _claim.HoldUnlimitedLives(/*screwLivesToo=*/true);
  ShowRewards(_claim.Rewards());
}

void CommonGetRewardController::SetTitle(std::string_view title) { ShowKeyOrText(*_textTitle, title); }

void CommonGetRewardController::SetButtonText(std::string_view buttonTitle) {
  ShowKeyOrText(*_textButton, buttonTitle);
}

void CommonGetRewardController::ShowRewards(const ResList& rewards) {
  // A reveal still running would go on filling places that are destroyed just below.
  StopRoutine(_refreshing);
  _desText->SetText("");
  for (const auto& cell : _content->Children()) DestroyNow(cell);
  FitCells(*_content, static_cast<int>(rewards.size()));
  _refreshing = StartRoutine(RefreshUI(rewards));
}

// Takes its own copy of the list, since the routine runs on while the claim's rewards may be
// replaced or doubled.
Routine CommonGetRewardController::RefreshUI(ResList rewards) {
  // Every cell takes its place at once, so that the row does not shift as they appear.
  std::vector<Ref<Node>> places;
  for (size_t i = 0; i < rewards.size(); ++i) places.push_back(Node::Create("Cell", _content)->GetRect()->GetNode());
  const auto cell = ResourcesManager::Instance().LoadResource<Layout>(RewardItem::kLayout);
  // The first cell fills straight away and the others follow 0.2 seconds apart, so the fifth
  // appears after about 0.8 seconds. A RoomNode reward also sets the description text; if there
  // are several, the last one stays.
  for (size_t i = 0; i < rewards.size(); ++i) {
    cell->Instantiate(places[i])->Add<RewardItem>()->SetData(rewards[i]);
    if (rewards[i].id == ResourceId::RoomNode && _desText)
      _desText->SetText(roomRewards->LockedRoomText(rewards[i].count));
    co_await Seconds(kCellSeconds);
  }
}

void CommonGetRewardController::ShowAndBindingDailySignDouble() {
  rewardVideos->ShowState(*GetNode(), ADConstDefine::RV_DailySign, _adObj, _adLoading);
}

void CommonGetRewardController::EndDoubleOffer() {
  rewardVideos->StopShowingState(*GetNode());
  _adObj->SetActive(false);
  _adLoading->SetActive(false);
}

void CommonGetRewardController::OnRvWatchClick() {
  // One video at a time, none after a successful one, and none once the window is closing.
  if (_doubling != Doubling::None || _closing) return;
  // Set before Play, because OnRvResult accepts a result only in this state.
  _doubling = Doubling::Watching;
  const int level = tileRewards->LevelIndex();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventDailybonusClick, level);
  rewardVideos->Play(ADConstDefine::RV_DailySign, Bind(this, &CommonGetRewardController::OnRvResult));
}

void CommonGetRewardController::OnRvResult(bool watched) {
  if (_doubling != Doubling::Watching) return;
  _doubling = watched ? Doubling::Won : Doubling::None;
  // An unfinished video leaves the offer standing, and the state is back at None, so the player
  // may try again or claim the plain rewards.
  if (!watched) return;
  EndDoubleOffer();
  _claim.Double();
  // What the window pays for was marked as it opened: the doubled rewards are kept before they show.
  KeptClaims::SaveWithProfile();
  // Comes after Double, so that it works from the doubled rewards.
  _claim.HoldUnlimitedLives(/*screwLivesToo=*/true);
  ShowRewards(_claim.Rewards());
}

void CommonGetRewardController::OnClaimButton() {
  // While the video is running a claim is refused, since it would hand over the rewards before the
  // result could double them.
  if (_closing || _doubling == Doubling::Watching) return;
  if (_doubling == Doubling::Won) {
    _closing = StartRoutine(FinishDouble());
    return;
  }
  PlayButtonSound();
  // The close starts before Deliver because the answered caller may open the window again at once;
  // OnOpenWindow then finds this routine and stops it. In the other order the close would begin
  // after the reopening and shut it.
  _closing = StartRoutine(CloseSoon());
  Deliver();
}

bool CommonGetRewardController::OnBack() {
  OnClaimButton();
  return true;
}

// Rewards fly to the bars only outside both kinds of level and when the caller has not asked for
// display alone; otherwise the claim is just answered.
void CommonGetRewardController::Deliver() {
  const bool flies = !_isOnlyUI && !RewardClaim::InTileLevel() && !RewardClaim::InScrewLevel();
  flies ? _claim.FlyAndAnswer() : _claim.Answer();
}

Routine CommonGetRewardController::CloseSoon() {
  Get<Animator>()->Play(UIAnimationConst::DisAppear);
  co_await Seconds(kCloseSeconds);
  CloseWindowWithinUIMgr();
}

// After a doubling, delivery waits until the window has faded.
Routine CommonGetRewardController::FinishDouble() {
  Get<Animator>()->Play(UIAnimationConst::DisAppear);
  co_await Seconds(kCloseSeconds);
  Deliver();
  // A callback run by Deliver may open this window again, which stops this routine. The pause
  // gives that stop a point to take effect before the close below.
  co_await NextFrame();
  CloseWindowWithinUIMgr();
}

}  // namespace velmora

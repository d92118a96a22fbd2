/*
 * Shows the race on screen, with the standings and the state of the round read from
 * ActivityAirshipRaceManager. The notice window leads on to a level, to the main window or to the
 * end of the activity, depending on the view it was opened with. The main window clones one lane
 * per racer, and each lane reports back when its airship has come to rest. It opens the collect
 * window as soon as the player's own lane ends at the finish in a paying place; otherwise it waits
 * for the last lane and then tells the manager. The lobby entrance refreshes itself each second
 * and on a rank change.
 */
#include "liveops/airshiprace/airship_windows.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "economy/wallet/res_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/input/input.h"
#include "engine/scene/component_class.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_event_names.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/contests/contest_look.h"
#include "storage/records/activities/contest_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Race = ActivityAirshipRaceManager;

Race& Airship() { return Race::Instance(); }
SpritePtr Sprite(std::string_view name) { return Contests::Sprite(Race::Atlas, name); }
// Leaves the scene as it is when the node is null or carries no Image, so callers can pass the
// result of Find straight in.
void SetSprite(const Ref<Node>& node, std::string_view name) {
  if (const auto image = node ? node->Get<Image>() : nullptr) image->SetSprite(Sprite(name));
}

// The box of places 1 to 3: its background, bottom, closed lid and open lid.
struct PlaceBox {
  const char *background, *bottom, *closed, *open;
};
// Indexed by place - 1: place 2 reads kBoxes[1], with background ui_airshiprace_37 and closed lid
// ui_airshiprace_25. The caller has to rule out other places first.
constexpr PlaceBox kBoxes[] = {{"ui_airshiprace_38", "ui_airshiprace_19", "ui_airshiprace_18", "ui_airshiprace_20"},
                               {"ui_airshiprace_37", "ui_airshiprace_26", "ui_airshiprace_25", "ui_airshiprace_27"},
                               {"ui_airshiprace_36", "ui_airshiprace_30", "ui_airshiprace_29", "ui_airshiprace_31"}};

}  // namespace

void AirshipRaceLane::PrivateAwake() {
  Find("e_other")->SetActive(false);
  Find("e_Otherairship")->SetActive(false);
  Find("e_ButtonForm")->SetActive(false);
  // Kept hidden as the pattern for reward icons: ShowBubble clones it and switches on each copy it
  // fills.
  Find("e_ButtonForm/e_Bubble/p_CommonItem")->SetActive(false);
  Find<Button>("e_ButtonBox")->onClick += Guard(this, [this] {
    if (OnShowRewardTip) OnShowRewardTip(Ref<AirshipRaceLane>(this));
  });
}

// Maps a step to the airship's x. The cast keeps the division from being an integer one, which
// would give 0 for each step short of Max. Step 0 gives -256, half of Max gives -256 + 0.5 * 386 =
// -63, and Max or beyond gives 130.
float AirshipRaceLane::XOf(int step) {
  return startPoint + std::clamp(static_cast<float>(step) / Race::Max, 0.f, 1.f) * (endPoint - startPoint);
}

// Needs a non-null role and both callbacks already set, since a lane with nothing to animate calls
// Ended before this returns. The role is shared, not copied, so the change of state made below is
// seen by its other holders.
void AirshipRaceLane::SetData(std::shared_ptr<StorageAirshipRaceRoleInfo> role) {
  _role = std::move(role);
  StorageAirshipRaceRoleInfo& info = *_role;
  // Emptied first, so a racer without a paying place has no reward left from earlier data and
  // ShowBubble does nothing for it.
  rewardConf.reset();
  if (const auto* reward = Airship().GetRewardByRank(info.Rank())) rewardConf = *reward;
  SetActive(true);
  SetSprite(Find("e_OneairshipPanel/e_Oneairship"), info.IsBot() ? "ui_airshiprace_08" : "ui_airshiprace_07");
  SetSprite(Find("e_one"), info.IsBot() ? "ui_airshiprace_42" : "ui_airshiprace_24");
  Lobby::SetText(OwnNode(), "e_one/e_Textone", info.IsBot() ? info.Name() : Localized("UI_AirshipRace_you"));
  const Ref<Node> airship = Find("e_OneairshipPanel");
  // A negative last position counts as step 0, so the flight starts at the left end of the lane.
  airship->SetLocalPosition(Vec3(XOf(std::max(info.LastPos(), 0)), -29.6f, 0));
  Lobby::SetText(OwnNode(), "e_OneairshipPanel/e_Oneairship/Image/e_RankText", std::to_string(info.Pos()));
  const int place = info.Rank();
  Find("e_ButtonBox")->SetActive(place >= 1 && place <= 3);
  ShowBox(false);
  // From state 2 on the lane is settled: the box is drawn open, no flight is played, and the
  // airship stays at its last position.
  if (info.State() >= 2) {
    ShowBox(true);
    return Ended();
  }
  // Moves the role on before the flight, so the completion handler finds a state above 1 and opens
  // the box, while the next SetData takes the settled branch above. A role in state 0 keeps its
  // box closed.
  if (info.State() == 1) info.SetState(2);
  const int from = std::max(info.LastPos(), 0), to = info.Pos();
  if (from == to) return Ended();
  // The time grows with the distance: half the course takes 0.1 + 4.9 * 0.5 = 2.55 s and the whole
  // of it 5 s. A step backwards is clamped to 0 and takes 0.1 s.
  const float seconds = 0.1f + 4.9f * std::clamp(static_cast<float>(to - from) / Race::Max, 0.f, 1.f);
  Tweens::LocalMoveX(airship, XOf(to), seconds).OnComplete(Guard(this, [this] {
    Ended();
    if (_role->State() > 1) ShowBox(true);
  }));
}

void AirshipRaceLane::ShowBox(bool open) {
  // Without a role the place counts as 0, which the next line rejects, so kBoxes is never indexed
  // out of range.
  const int place = _role ? _role->Rank() : 0;
  if (place < 1 || place > 3) return;
  const PlaceBox& box = kBoxes[place - 1];
  SetSprite(Find("e_ButtonBox/e_Boxbg"), box.background);
  SetSprite(Find("e_ButtonBox/e_Boxdown"), box.bottom);
  SetSprite(Find("e_ButtonBox/e_Boxup"), open ? box.open : box.closed);
}

void AirshipRaceLane::Ended() {
  if (OnAnimEnd) OnAnimEnd(Ref<AirshipRaceLane>(this), _role);
}

void AirshipRaceLane::ShowBubble() {
  // The flag makes a second call harmless while the bubble is up; HideBubble has to clear it
  // before the bubble can be filled again.
  if (!rewardConf || isShowing) return;
  isShowing = true;
  const Ref<Node> bubble = Find("e_ButtonForm/e_Bubble");
  Find("e_ButtonForm")->SetActive(true);
  if (const auto animator = Find("e_ButtonForm")->Get<Animator>()) animator->SetEnabled(true);
  const Ref<Node> temp = Find("e_ButtonForm/e_Bubble/p_CommonItem");
  // Ids and amounts are parallel lists, so the shorter one sets the count: three ids with two
  // amounts show two icons.
  const size_t count = std::min(rewardConf->rewardIds.size(), rewardConf->nums.size());
  for (size_t i = 0; i < count; ++i) {
    // Icons are made only when the cache is too short and are reused on later openings, so the
    // cache grows to the longest list shown and no further.
    if (i >= mCacheIcon.size()) {
      const Ref<Node> copy = temp->Clone(bubble.Get());
      copy->SetLocalPosition(Vec3(0));
      mCacheIcon.push_back(copy);
    }
    const Ref<Node>& icon = mCacheIcon[i];
    icon->SetActive(true);
    const ResData reward(rewardConf->rewardIds[i], rewardConf->nums[i]);
    icon->Child<Image>("e_Icon")->SetSprite(reward.GetIconSprite());
    Lobby::SetText(*icon, "e_Text (TMP)", reward.GetTimesStr());
  }
  // Hides cached icons beyond the current count, which would otherwise still show an earlier
  // reward.
  for (size_t i = count; i < mCacheIcon.size(); ++i) mCacheIcon[i]->SetActive(false);
}

// Does nothing when the bubble is already hidden, so the timer, a press and the choice of another
// lane may each call it without checking.
void AirshipRaceLane::HideBubble() {
  if (!isShowing) return;
  isShowing = false;
  if (const auto animator = Find("e_ButtonForm")->Get<Animator>()) animator->SetEnabled(false);
  Find("e_ButtonForm")->SetActive(false);
}

void AirshipRacePopController::PrivateAwake() {
  OnClick("Root/e_CloseBtn", [this] { OnClickCloseBtn(); });
  OnClick("Root/e_PlayBtn", [this] { OnClickPlayBtn(); });
}

void AirshipRacePopController::OnOpenWindow(const Args& args) {
  // A missing first argument is read as view 0.
  viewType = static_cast<AirshipPopView>(args.GetOr<int>(0, 0));
  Airship().ResetPopView();
  Airship().BIPopView(true);
  struct Texts {
    AirshipPopView view;
    const char *message, *button;
    bool time;
  };
  // A view without a row here, such as None, leaves the message, the button text and the clock as
  // the layout has them.
  constexpr Texts kTexts[] = {
      {AirshipPopView::LockLv, "&key.UI_AirshipRace_pre_info", "&key.UI_AirshipRace_pre_button", true},
      {AirshipPopView::RoundPrepare, "&key.UI_AirshipRace_next_info", "&key.UI_button_play", true},
      {AirshipPopView::RoundStart, "&key.UI_AirshipRace_join_info", "&key.UI_button_play", true},
      {AirshipPopView::RoundEnd, "&key.UI_AirshipRace_limited_info", "&key.UI_button_confirm", false},
      {AirshipPopView::RoundFail, "&key.UI_AirshipRace_end_info", "&key.UI_button_confirm", false}};
  const auto texts = std::ranges::find(kTexts, viewType, &Texts::view);
  if (texts != std::end(kTexts)) {
    std::string message = Localized(texts->message);
    // Only this message has a number to fill in, one above the unlock level: an unlock level of 9
    // is shown as 10.
    if (viewType == AirshipPopView::LockLv)
      message = LocalizationManager::FormatCSharp(message, {std::to_string(Airship().GetUnLockLevel() + 1)});
    SetText("Root/e_InfoText", message);
    SetText("Root/e_PlayBtn/e_Text (TMP)", Localized(texts->button));
    FindObj("Root/e_Time")->SetActive(texts->time);
  }
  ShowLeftTime(
      "Root/e_Time/e_TimeText (TMP)", [] { return Airship().GetActivityLeftTime(); },
      [] { return Airship().GetLeftText(); });
}

void AirshipRacePopController::OnClickCloseBtn() {
  // The view is captured by value, so the callback doesn't read the window that is being closed.
  // Only the two end views finish the activity; closing one of the others leaves the race as it
  // stands.
  CloseWithState("AirshipRacePop_hide", [view = viewType] {
    if (view == AirshipPopView::RoundEnd || view == AirshipPopView::RoundFail) Airship().SetActivityEnd();
  });
}

void AirshipRacePopController::OnClickPlayBtn() {
  CloseWithState("AirshipRacePop_hide", [view = viewType] {
    switch (view) {
      case AirshipPopView::LockLv:
      // Both views send the player to a normal level, but only if the play check passes; if it
      // doesn't, the notice just closes.
      case AirshipPopView::RoundPrepare:
        if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
        break;
      case AirshipPopView::RoundStart: UIManager::Instance().OpenWindow(Race::UIMain, true, {}); break;
      case AirshipPopView::RoundEnd:
      // Confirming an ended or failed round does the same as closing its notice, so either button
      // finishes the activity.
      case AirshipPopView::RoundFail: Airship().SetActivityEnd(); break;
      default: break;
    }
  });
}

void AirshipRaceMainController::PrivateAwake() {
  tempItem = FindObj("Root/Rank/e_Scroll View/Viewport/e_Content/p_AirshipRaceMainItem");
  tempItem->SetActive(false);
  SetText("Root/Time/e_TimeText (TMP)", "00:00:00");
  OnClick("Root/e_CloseBtn", [this] {
    // Presses are ignored until moveEnd is set, so the window can't be closed while the airships
    // are still flying.
    if (moveEnd) CloseWithState("ArcheryMain_hide");
  });
}

void AirshipRaceMainController::OnOpenWindow(const Args&) {
  moveEnd = false;
  Airship().BIPopView(false);
  Airship().BIEnterMainUI();
  ShowLeftTime(
      "Root/Time/e_TimeText (TMP)", [] { return Airship().GetActivityLeftTime(); },
      [] { return Airship().GetLeftText(); });
  const auto roles = Airship().GetRoleInfos();
  // Set before the loop because SetData can report a lane's end at once. With five roles, a first
  // lane that has nothing to fly takes the count from 5 to 4; counted up inside the loop instead,
  // it would reach 0 and end the race early.
  AnimCount = static_cast<int>(roles.size());
  const Ref<Node> content = FindObj("Root/Rank/e_Scroll View/Viewport/e_Content");
  for (const auto& role : roles) {
    const Ref<Node> copy = tempItem->Clone(content.Get());
    copy->SetLocalPosition(Vec3(0));
    copy->SetActive(true);
    const auto lane = copy->GetOrAdd<AirshipRaceLane>();
    // Both callbacks are attached before SetData for the same reason: an end reported during that
    // call would otherwise be missed.
    lane->OnAnimEnd = Guard(this, [this](Ref<AirshipRaceLane> ended, std::shared_ptr<StorageAirshipRaceRoleInfo> info) {
      OnLaneEnd(ended, std::move(info));
    });
    lane->OnShowRewardTip = Guard(this, [this](Ref<AirshipRaceLane> shown) { OnShowRewardTip(shown); });
    itemArray.push_back(lane);
    lane->SetData(role);
  }
  // Comes after the loop, so each lane has already read its role's last position and state by the
  // time the manager hears of the opening.
  Airship().OnOpenMainUI();
}

void AirshipRaceMainController::OnLaneEnd(Ref<AirshipRaceLane>, std::shared_ptr<StorageAirshipRaceRoleInfo> role) {
  constexpr float kAfterSeconds = 1;
  // Once the player's finish has opened the collect window, the lanes still flying no longer
  // count.
  if (finish) return;
  --AnimCount;
  // The player's own finish in places 1 to 3 doesn't wait for the other lanes. Bots, a player
  // short of Max and one in a lower place fall through to the count.
  if (role && !role->IsBot() && role->Pos() == Race::Max && role->Rank() >= 1 && role->Rank() <= 3) {
    moveEnd = finish = true;
    UIManager::Instance().OpenWindow(Race::UICollect, true, {});
    CloseWindowWithinUIMgr(true);
    return;
  }
  if (AnimCount > 0) return;
  moveEnd = true;
  // The callback captures nothing and goes to the manager, so it doesn't depend on this window's
  // members.
  CallAfter(kAfterSeconds, [] { Airship().AnimEnd(); });
}

// The bubble opens with its animation and, left alone, hides 2.5 s after that has played.
void AirshipRaceMainController::OnShowRewardTip(Ref<AirshipRaceLane> lane) {
  constexpr float kShownSeconds = 2.5f;
  // Both routines are stopped first; a timer left from the previous bubble would hide the new one
  // too soon.
  StopRoutine(showCoroutine);
  StopRoutine(hideCoroutine);
  // Also runs when the same lane is tapped again: hiding clears its flag, without which ShowBubble
  // would return early.
  if (curSelectCell) curSelectCell->HideBubble();
  curSelectCell = lane;
  lane->ShowBubble();
  const Ref<Animator> animator = lane->Find("e_ButtonForm")->Get<Animator>();
  showCoroutine = StartRoutine(CommonUtils::PlayAnimation(animator, "ArcheryOtherItem_open", "",
                                                          Guard(this,
                                                                [this] {
                                                                  StopRoutine(hideCoroutine);
                                                                  hideCoroutine =
                                                                      CallAfter(kShownSeconds, Guard(this, [this] {
                                                                                  if (curSelectCell)
                                                                                    curSelectCell->HideBubble();
                                                                                }));
                                                                }),
                                                          false));
}

void AirshipRaceMainController::Update() {
  // The lane stays selected after a press, and later calls on it have no effect until its bubble
  // is shown again.
  if (Input::MouseWentDown() && curSelectCell) curSelectCell->HideBubble();
}

const CollectLook& AirshipRaceCollectController::Look() const {
  // Places 1 to 3 have boxes of their own, "ui_airship_box" followed by the lid's number: 4, 3, 2, and 1 for any
  // other place; the bases and the closed lids follow, those of the first place last.
  static const CollectLook look{.itemLayout = Race::UIItem,
                                .atlas = Race::Atlas,
                                .chests = {.name = "ui_airship_box{}", .firstLid = 4},
                                .shadow = "Root/Box/e_di/e_guan",
                                .lid = "Root/Box/e_di/e_kai",
                                .hideState = "disappear"};
  return look;
}

int AirshipRaceCollectController::Place() const { return Airship().Rank(); }

// Gives no value for a place without a reward row, which differs from a row whose list is empty.
std::optional<ResList> AirshipRaceCollectController::Rewards() const {
  const auto* reward = Airship().GetRewardByRank(Place());
  if (!reward) return std::nullopt;
  return ResData::FromColumns(reward->rewardIds, reward->nums);
}

void AirshipRaceCollectController::Claim() { Airship().ReceiveAwards(); }

Ref<Component> AirshipRaceInletController::CreateHomeUI(Node* parent) {
  return Create<AirshipRaceInletController>(parent, Race::UIInlet, Airship().IsActive());
}

// The rank callback is assigned rather than added, so the entrance woken last is the one that
// hears rank changes.
void AirshipRaceInletController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::AirshipRace;
  Child<Button>("e_CollectBtn")->onClick += Guard(this, [this] { OnButtonClick(); });
  ListenForBackHome();
  // Skipped once the entrance is gone, so the race never calls into a destroyed one.
  Race::OnRankChange = Guard(this, [this] { RefreshRank(); });
  // Fills in the place now, without waiting for the first rank change.
  RefreshRank();
}

void AirshipRaceInletController::RefreshRank() {
  Lobby::SetText(OwnNode(), "Count/mask/e_CountText", Airship().GetRank());
}

void AirshipRaceInletController::OnBackHome() {
  if (!Airship().IsActivityOpened()) return;
  RefreshRank();
  if (!Airship().NeedPlayIconAnim()) return;
  // Cleared before playing, so one request plays the animation once, and is used up even if the
  // entrance has no Animator.
  Airship().ClearIconAnim();
  if (const auto animator = Get<Animator>()) animator->Play("AirshipRaceInlet");
}

void AirshipRaceInletController::UpdateUI() {
  SetActive(Airship().IsActive());
  // Stopping before starting keeps repeated calls from adding up ticks, and leaves a hidden
  // entrance without any.
  StopTicking();
  if (OwnNode().ActiveSelf()) StartTicking();
}

bool AirshipRaceInletController::OnSecond() {
  Race& race = Airship();
  SetActive(race.IsActive());
  if (!OwnNode().ActiveSelf()) return false;
  // Reward time wins over open time: then only the collect button shows. In open time the clock
  // shows, joined by the place if the race allows it. Outside both, all three are hidden.
  const bool reward = race.InRewardTime(), open = race.InActivityOpenTime();
  Child("e_CollectBtn")->SetActive(reward);
  Child("TimeGroup")->SetActive(!reward && open);
  Child("Count")->SetActive(!reward && open && race.ShowRankInIcon());
  if (!reward && open) Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime", race.GetLeftText());
  return true;
}

void AirshipRaceInletController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Airship().TryOpenMainUI();
}

void RegisterAirshipRaceWindows() {
  RegisterComponents<AirshipRaceLane, AirshipRacePopController, AirshipRaceMainController, AirshipRaceCollectController,
                     AirshipRaceInletController>();
}

}  // namespace velmora

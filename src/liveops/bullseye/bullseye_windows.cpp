/*
 * Presents the contest in windows and on a lobby entrance, while the score, places and rewards
 * stay in the manager, which the code here reads through Contest(). The board windows hand a list
 * callbacks that fetch places by index, so the rows follow the manager's sorted board. The warning
 * window holds the level paused from its opening to its closing. The entrance hears of changes
 * through a static callback and again on the way back to the lobby, rolls from the last shown
 * place to the new one, then resets the record so that the next change starts from there.
 */
#include "liveops/bullseye/bullseye_windows.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/game_event_names.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/screens/base/ports.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr float kMainRowHeight = 116;
constexpr float kRewardRowHeight = 106;
// Close to the ratio of the two row heights: 116 * 0.92 is about 106.7, so the scaled row fits the
// 106 step of the final board.
constexpr float kRewardRowScale = 0.92f;
// So many rows show in the main window's list.
constexpr float kRowsInView = 5.7f;

ActivityBullsEyeManager& Contest() { return ActivityBullsEyeManager::Instance(); }

// What the end offers a player whose place pays nothing is no claim, only a confirmation.
std::string ClaimOrConfirmText() {
  return Localized(Contest().HasRankReward() ? "UI_button_claim" : "UI_button_confirm");
}

const Contests::PlaceSprites kPlaces{.atlas = "ActivityBullsEyeAtlas",
                                     .medal = "ui_Archery{}",
                                     .medalOffset = 25,
                                     .box = "ui_Archery{}",
                                     .boxOffset = 21,
                                     .lowerBox = "ui_Archery25"};

// The look of a row inside a list, which may hold the player or a robot, so the two have separate
// name and place nodes and the player's sit under the highlight. It is built on the first call and
// shared afterwards.
const RowLook& OtherItem() {
  static const RowLook look{
      .sprites = kPlaces,
      .highlight = "e_One",
      .myName = "e_One/e_OneName",
      .otherName = "e_OtherName",
      .myPlace = "e_One/e_One",
      .otherPlace = "e_Other",
      .box = "e_BoxBtn",
      .score = "e_ArcheryCount",
      .bubble = "ButtonForm",
      .bubbleLook = {.iconTemplate = "Bubble/p_CommonItem", .rows = {"Bubble"}, .iconText = "e_Text (TMP)"}};
  return look;
}

// The look of the pinned row. It only shows the player, so the "my" and "other" paths name the
// same nodes and no highlight is given.
const RowLook& OneItem() {
  static const RowLook look{
      .sprites = kPlaces,
      .myName = "e_OneName",
      .otherName = "e_OneName",
      .myPlace = "e_One",
      .otherPlace = "e_One",
      .box = "e_BoxButton",
      .score = "e_ArcheryCount",
      .bubble = "e_ButtonForm",
      .bubbleLook = {.iconTemplate = "e_Bubble/p_CommonItem", .rows = {"e_Bubble"}, .iconText = "e_Text (TMP)"}};
  return look;
}

// Turns a zero-based list index into a row: index 0 is place 1. The board must already be sorted,
// because the place comes from the position alone. An index past the end throws, so the list's
// count has to come from the same vector.
RowData RowAt(int index) {
  const BotInfo& bot = Contest().GetBotInfos().at(index);
  return {.place = index + 1,
          .name = bot.Name,
          .score = bot.Score,
          .isMe = !bot.IsBot,
          .rewards = Contest().RewardsOfRank(index + 1)};
}

// Shows the mark of the multiplier in force, and gives its image.
Ref<Image> ShowRate(ContestWindow& window) {
  // The streak is capped at 4 because there are five marks: 0 counted wins light mark 1, 2 light
  // mark 3, and 4 or more light mark 5.
  const int shown = std::min(Contest().PassCount(), 4) + 1;
  Ref<Image> current;
  for (int mark = 1; mark <= 5; ++mark) {
    const Ref<Node> node = window.FindObj(fmt::format("Root/Table/{0}/e_On{0}", mark));
    // A mark absent from the layout is skipped. If it is the one in force, the result stays null,
    // which callers have to allow for.
    if (!node) continue;
    node->SetActive(mark == shown);
    if (mark == shown) current = node->Get<Image>();
  }
  return current;
}

}  // namespace

void ArcheryMainController::PrivateAwake() {
  static const PinnedRowLook pinned{
      .path = "Root/p_ArcheryOneItem", .look = OneItem(), .topY = -10, .bottomY = -620, .closesBubbleAtTop = true};
  SetupBoard(pinned, "Root/e_CloseBtn", "ArcheryMain_hide");
  OnClick("Root/e_InfoBtn",
          [] { UIManager::Instance().OpenWindow(std::string(ActivityBullsEyeManager::kFolder) + "ArcheryPopInfo"); });
}

void ArcheryMainController::OnOpenWindow(const Args&) {
  ActivityBullsEyeManager& contest = Contest();
  ShowRate(*this);
  // Without an entry for the player on the board, the pinned row is given no data.
  if (const BotInfo* me = contest.MyInfo()) {
    _myRow->SetData({.place = contest.Rank(),
                     .name = me->Name,
                     .score = me->Score,
                     .isMe = true,
                     .rewards = contest.RewardsOfRank(contest.Rank())});
  }
  _list->Show({.rowLayout = ResourcesManager::Instance().LoadResource<Layout>(ActivityBullsEyeManager::UIMainItem),
               .identifier = "ActivityBullsEyeItem",
               .rowHeight = kMainRowHeight,
               .look = OtherItem(),
               .count = [] { return static_cast<int>(Contest().GetBotInfos().size()); },
               .row = &RowAt,
               .pin =
                   [](float) {
                     // Rank is read at each call, so the bounds follow a change of place. At place
                     // 10, nine rows lie above: topFrom is 9 * 116 = 1044, where the row's top
                     // meets the top of the view, and bottomBelow is 3.3 * 116 = 382.8, below
                     // which the row is still under the view's lower edge. At place 1 bottomBelow
                     // is negative.
                     const float above = static_cast<float>(Contest().Rank() - 1);
                     return PinBounds{.topFrom = above * kMainRowHeight,
                                      .bottomBelow = (above - kRowsInView) * kMainRowHeight};
                   },
               .placePinned = PlacePinnedAction(),
               .hideBubbles = HideBubbleAction()});
  ShowLeftTime(
      "Root/Time/e_TimeText (TMP)", [] { return Contest().GetActivityLeftTime(); },
      [] { return Contest().GetLeftText(); });
}

void ArcheryPopController::PrivateAwake() {
  OnClick("Root/e_CloseBtn", [this] { CloseWithState("ArcheryPop_hide"); });
  OnClick("Root/e_PlayBtn", [this] {
    // The level starts from the closing callback, and only if the play check passes; otherwise the
    // window just closes.
    CloseWithState("ArcheryPop_hide", [] {
      if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
    });
  });
}

void ArcheryPopController::OnOpenWindow(const Args&) {
  ShowLeftTime(
      "Root/Time/e_TimeText (TMP)", [] { return Contest().GetActivityLeftTime(); },
      [] { return Contest().GetLeftText(); });
}

void ArcheryPopInfoController::PrivateAwake() {
  OnClick("Root/e_CloseBtn", [this] {
    // Presses made before the countdown reaches zero are dropped, not remembered.
    if (_time <= 0) CloseWithState("ArcheryPopInfo_hide");
  });
}

void ArcheryPopInfoController::Update() { _time -= Time::DeltaTime(); }

void ArcheryPopupController::PrivateAwake() {
  // Closing and playing on mean the same here: the player stays in the level. Clearing the list of
  // shown quit tips waits for the window to close.
  const auto keepPlaying = [this] {
    CloseWithState("ArcheryPop_hide", [] { LevelDataHelper::quitTipUIShowList.clear(); });
  };
  OnClick("Root/e_CloseBtn", keepPlaying);
  OnClick("Root/e_PlayBtn", keepPlaying);
  OnClick("Root/e_GiveBtn", [this] { OnClickGiveBtn(); });
}

void ArcheryPopupController::OnOpenWindow(const Args& args) {
  // The caller may pass the quit reason and then the failure window to show. Whatever is not
  // passed falls back to ForceQuit and Normal.
  if (!args.Empty()) {
    _quit = args.GetOr<QuitEnum>(0, QuitEnum::ForceQuit);
    _failUI = args.GetOr<FailUIEnum>(1, FailUIEnum::Normal);
  }
  // Paired with the GamePause(false) in OnCloseWindow, so both ways out of the window resume the
  // level.
  LevelDataModel::Instance().GamePause(true);
  _current = ShowRate(*this);
}

void ArcheryPopupController::OnCloseWindow(bool) { LevelDataModel::Instance().GamePause(false); }

// Giving up plays the loss of the streak: the current mark fades out while the first fades in, and
// the failure window follows once this one has closed.
void ArcheryPopupController::OnClickGiveBtn() {
  constexpr float kFadeSeconds = 0.5f;
  if (IsClosing()) return;
  const auto first = FindObj("Root/Table/1/e_On1")->Get<Image>();
  // The reason and the failure window are copied into the callback, so the step after closing
  // needs nothing from this window.
  const auto finish = [this, quit = _quit, failUI = _failUI] {
    CloseWithState("ArcheryPop_hide", [quit, failUI] { LevelDataHelper::ShowGameFailedUI(quit, failUI, false); });
  };
  // With no streak the first mark is already lit, so there is nothing to fade and the window
  // closes at once.
  if (!first || first == _current) return finish();
  // ShowRate switched this mark off, so it must be active again, and fully transparent, before it
  // can fade in.
  first->SetActive(true);
  first->SetColor(Color(1, 1, 1, 0));
  if (_current) Tweens::Fade(_current, 0, kFadeSeconds);
  Tweens::Fade(first, 1, kFadeSeconds).OnComplete(Guard(this, finish));
}

void ArcheryRewardsController::PrivateAwake() {
  SetupRewards([] { Contest().ShowReardsTip(); });
}

void ArcheryRewardsController::OnOpenWindow(const Args&) {
  _list->Show({.rowLayout = ResourcesManager::Instance().LoadResource<Layout>(ActivityBullsEyeManager::UIMainItem),
               .identifier = "ActivityBullsEyeItem",
               .rowHeight = kRewardRowHeight,
               .look = OtherItem(),
               .rowScale = kRewardRowScale,
               .count = [] { return static_cast<int>(Contest().GetBotInfos().size()); },
               .row = &RowAt},
              Contest().Rank() - 1);
  SetText("Root/e_Button/Text", ClaimOrConfirmText());
  Contest().BIActivityRank();
}

const CollectLook& ArcheryCollectController::Look() const {
  static const CollectLook look{.itemLayout = "UI/Activities/BullsEye/Prefabs/CollectItem",
                                .atlas = "ActivityBullsEyeAtlas",
                                .chests = {.name = "ui_Archery{}", .firstLid = 50}};
  return look;
}

int ArcheryCollectController::Place() const { return Contest().Rank(); }

std::optional<ResList> ArcheryCollectController::Rewards() const { return Contest().RewardsOfRank(Place()); }

void ArcheryCollectController::Claim() { Contest().ReceiveAwards(); }

void ArcheryTipsController::OnOpenWindow(const Args&) {
  SetText("BG/e_Count", CommonUtils::FormatNumber(Contest().GetThisLelveScore()));
  // The window closes itself after the delay, with the button sound.
  CallAfter(kShownSeconds, Guard(this, [this] {
              AudioManager::Instance().PlaySound("sfx_button_m");
              CloseWindowWithinUIMgr(true);
            }));
}

Ref<Component> ArcheryInletController::CreateHomeUI(Node* parent) {
  return Create<ArcheryInletController>(parent, ActivityBullsEyeManager::UIHomeButton, Contest().IsActive());
}

void ArcheryInletController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::BullsEye;
  Child<Button>("e_CollectBtn")->onClick += Guard(this, [this] { OnButtonClick(); });
  // The number is set at once, without a roll; rolls come only from OnRefIconInfo.
  Lobby::SetText(OwnNode(), "Count/mask/e_CountText", std::to_string(Contest().Rank()));
  Child("Multiple")->SetActive(false);
  Child("Count")->SetActive(Contest().IsJoinGame());
  IconRefInfo::OnRefIconInfo = Bind(this, &ArcheryInletController::OnRefIconInfo);
  ListenForBackHome();
}

void ArcheryInletController::OnDestroy() {
  ContestEntrance::OnDestroy();
  // The callback has a single slot shared by all entrances. It is emptied only if it still points
  // at this one, so that a newer entrance that has taken the slot keeps its updates.
  if (IconRefInfo::OnRefIconInfo == Bind(this, &ArcheryInletController::OnRefIconInfo)) IconRefInfo::OnRefIconInfo = {};
}

void ArcheryInletController::UpdateUI() {
  SetActive(Contest().IsActive());
  // Ticking stops before the early returns, so a hidden or finished entrance is left without a
  // running tick.
  StopTicking();
  if (!OwnNode().ActiveSelf()) return;
  if (!Contest().IsActivityInReward() && !Contest().IsActivityOpened()) return;
  ShowMode();
  StartTicking();
}

// The collect button and the time group exclude each other: the reward stage shows the first, the
// open stage the second.
void ArcheryInletController::ShowMode() {
  const bool reward = Contest().IsActivityInReward();
  Child("e_CollectBtn")->SetActive(reward);
  if (reward) Lobby::SetText(OwnNode(), "e_CollectBtn/Text", ClaimOrConfirmText());
  Child("TimeGroup")->SetActive(!reward);
}

// Refreshes the entrance and returns whether it should go on. The mode is set again on each tick,
// so the move from open to reward shows without outside notice.
bool ArcheryInletController::OnSecond() {
  ActivityBullsEyeManager& contest = Contest();
  SetActive(contest.IsActive());
  if (!OwnNode().ActiveSelf()) return false;
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime", contest.GetLeftText());
  if (contest.IsActivityInReward() || contest.IsActivityOpened()) {
    ShowMode();
    return true;
  }
  UpdateUI();
  return false;
}

void ArcheryInletController::OnRefIconInfo(bool) {
  constexpr float kRollSeconds = 0.5f;
  constexpr float kRoll = 26;
  IconRefInfo* info = Contest().GetIconChangeInfo();
  // Away from the lobby this returns before Reset, so the last shown values survive and OnBackHome
  // can play the change later.
  if (!SceneFsm::Instance().IsInHome() || !info) return;
  if (info->PlayingAnim) {
    StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), "ArcheryInlet", "",
                                            Guard(this,
                                                  [this] {
                                                    // The record is fetched again because it may be gone
                                                    // by the time the animation ends.
                                                    if (IconRefInfo* shown = Contest().GetIconChangeInfo())
                                                      shown->PlayingAnim = false;
                                                    Child("IconBG")->SetActive(false);
                                                  }),
                                            false));
  }
  Child("Count")->SetActive(Contest().IsJoinGame());
  const Ref<Node> old = Child("Count/mask/e_CountText"), now = Child("Count/mask/e_CountTextDown");
  Lobby::SetText(OwnNode(), "Count/mask/e_CountText", std::to_string(info->LastRank));
  Lobby::SetText(OwnNode(), "Count/mask/e_CountTextDown", std::to_string(info->Rank));
  if (info->Rank != info->LastRank) {
    // A smaller number is a better place, and it rolls upwards. From 8 to 5 the direction is 1:
    // the old number moves from 0 to 26 while the new one rises from -26 to 0. From 5 to 8 both
    // signs flip.
    const float direction = info->Rank < info->LastRank ? 1.f : -1.f;
    old->SetLocalPosition(Vec3(0));
    now->SetLocalPosition(Vec3(0, -kRoll * direction, 0));
    _rollOld = Tweens::LocalMoveY(old, kRoll * direction, kRollSeconds);
    _rollNew = Tweens::LocalMoveY(now, 0, kRollSeconds);
  }
  // Only a rise is shown; a multiplier that fell back passes without animation.
  if (info->Rate > info->LastRate) {
    Lobby::SetText(OwnNode(), "Multiple/e_Text", "X" + std::to_string(info->LastRate));
    Lobby::SetText(OwnNode(), "Multiple/e_Text2", "X" + std::to_string(info->Rate));
    const Ref<Node> multiple = Child("Multiple");
    if (const auto animator = multiple->Get<Animator>()) animator->SetEnabled(true);
    // Switched off first, so that a node still active from an earlier rise is activated afresh.
    multiple->SetActive(false);
    multiple->SetActive(true);
  }
  // Must come last, since the roll and the multiplier above both compare with the last shown
  // values.
  info->Reset();
}

void ArcheryInletController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Contest().BIOnClicIcon();
  Contest().TryOpenMainUI(false);
}

void RegisterBullsEyeWindows() {
  RegisterComponents<ArcheryMainController, ArcheryPopController, ArcheryPopInfoController, ArcheryPopupController,
                     ArcheryRewardsController, ArcheryCollectController, ArcheryTipsController,
                     ArcheryInletController>();
}

}  // namespace velmora

#include "liveops/trophyrank/trophy_windows.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "framework/events/game_event_names.h"
#include "framework/utils/common_animation.h"
#include "game/tile/props/m3_game_helper.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "storage/records/activities/contest_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr float kMainRowHeight = 120;
constexpr float kRewardRowHeight = 118;

ActivityTrophyRankManager& Contest() { return ActivityTrophyRankManager::Instance(); }

const Contests::PlaceSprites kPlaces{.atlas = "ActivityTrophyRankAtlas",
                                     .medal = "ui_Trophy{}",
                                     .medalOffset = 25,
                                     .box = "ui_Trophy0{}",
                                     .boxOffset = 6,
                                     .lowerBox = "ui_Trophy10"};

const BubbleLook kBubble{.iconTemplate = "p_CommonItem", .rows = {"GameObject/1", "GameObject/2"}};

std::string Localized(std::string_view key) { return LocalizationManager::Instance().GetLocalizedString(key); }

std::string ClaimOrConfirmText(const TrophyContest& contest) {
  return Localized(contest.GetRewardByRank(contest.SelfRank()) ? "UI_button_claim" : "UI_button_confirm");
}

}  // namespace

namespace TrophyLook {

const RowLook& MainRow() {
  static const RowLook look{.sprites = kPlaces,
                            .highlight = "e_One",
                            .myName = "e_One/e_OneName",
                            .otherName = "e_OtherName",
                            .myPlace = "e_One/e_One",
                            .otherPlace = "e_Other",
                            .box = "e_BoxBtn",
                            .score = "e_TrophyCount",
                            .bubble = "e_ButtonForm",
                            .bubbleLook = kBubble};
  return look;
}

const RowLook& RewardRow() {
  static const RowLook look{.sprites = kPlaces,
                            .myName = "e_OneName",
                            .otherName = "e_OneName",
                            .myPlace = "e_One",
                            .otherPlace = "e_One",
                            .box = "e_Box",
                            .score = "e_TrophyCount",
                            .bubble = "e_ButtonForm",
                            .bubbleLook = kBubble,
                            .mineBackground = "ui_Trophy20",
                            .otherBackground = "ui_Trophy19"};
  return look;
}

const RowLook& MyRow() {
  static const RowLook look{.sprites = kPlaces,
                            .myName = "e_OneName",
                            .otherName = "e_OneName",
                            .myPlace = "e_One",
                            .otherPlace = "e_One",
                            .box = "e_BoxBtn",
                            .score = "e_TrophyCount",
                            .bubble = "e_ButtonForm",
                            .bubbleLook = kBubble};
  return look;
}

RowData RowOf(const TrophyContest& contest, const StorageTrophyRankActivityPlayData& entry) {
  return {.place = entry.Rank(),
          .name = entry.PlayerName(),
          .score = entry.Score(),
          .isMe = entry.IsMe(),
          .rewards = contest.RewardsOfRank(entry.Rank())};
}

}  // namespace TrophyLook

void TrophyPopController::PrivateAwake() {
  OnClick("Root/e_CloseBtn", [this] { CloseWithState("ArcheryPop_hide"); });
  OnClick("Root/e_PlayBtn", [this] { OnClick_PlayBtn(); });
}

void TrophyPopController::OnOpenWindow(const Args&) {
  TrophyContest& contest = Contest();
  contest.JoinActivity();
  contest.RefreshRank();
  ShowLeftTime(
      "Root/Time/e_TimeText", [] { return Contest().GetActivityLeftTime(); },
      [] { return Contest().GetActivityLeftTimeString(); });
}

void TrophyPopController::OnClick_PlayBtn() {
  if (IsClosing()) return;
  Contest().BITileTrophyrankPlay();
  CloseWithState("ArcheryPop_hide", [] {
    if (Contest().GetActivityLeftTime() > 0 && M3GameHelper::IsPlayCheck())
      SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  });
}

void TrophyMainController::PrivateAwake() {
  static const PinnedRowLook pinned{
      .path = "Root/p_TrophyRankMainSelfItem", .look = TrophyLook::MyRow(), .topY = 141, .bottomY = -592};
  SetupBoard(pinned, "Root/e_CloseBtn", "ArcheryMain_hide");
  OnClick("Root/e_InfoBtn", [this] {
    CloseWithState("ArcheryMain_hide",
                   [] { UIManager::Instance().OpenWindow(Contest().WindowPath("TrophyPop"), true, {}); });
  });
}

void TrophyMainController::OnOpenWindow(const Args&) {
  TrophyContest& contest = Contest();
  contest.RefreshRank();
  if (const auto me = contest.MyEntry()) _myRow->SetData(TrophyLook::RowOf(contest, *me));

  std::vector<std::shared_ptr<StorageTrophyRankActivityPlayData>> board = contest.Record().PlayDataList().Items();
  _list->Show(
      {.rowLayout = ResourcesManager::Instance().LoadResource<Layout>(contest.WindowPath("p_TrophyRankMainItem")),
       .identifier = "TrophyRankMainItem",
       .rowHeight = kMainRowHeight,
       .look = TrophyLook::MainRow(),
       .count = [board] { return static_cast<int>(board.size()); },
       .row = [board](int index) { return TrophyLook::RowOf(Contest(), *board[index]); },
       .pin =
           [](float viewHeight) {
             const float rank = static_cast<float>(Contest().SelfRank());
             return PinBounds{.topFrom = rank * kMainRowHeight - 105,
                              .bottomBelow = rank * kMainRowHeight + 15 - viewHeight - 0.01f};
           },
       .placePinned = PlacePinnedAction(),
       .hideBubbles = HideBubbleAction()});
  ShowLeftTime(
      "Root/Time/e_TimeText", [] { return Contest().GetActivityLeftTime(); },
      [] { return Contest().GetActivityLeftTimeString(); });
}

void TrophyRewardsController::PrivateAwake() {
  SetupRewards([] { Contest().ClaimOrConfirm(false); });
}

void TrophyRewardsController::OnOpenWindow(const Args&) {
  TrophyContest& contest = Contest();
  contest.RefreshRank();
  std::vector<std::shared_ptr<StorageTrophyRankActivityPlayData>> board = contest.Record().PlayDataList().Items();
  _list->Show(
      {.rowLayout = ResourcesManager::Instance().LoadResource<Layout>(contest.WindowPath("p_TrophyRankRewardItem")),
       .identifier = "TrophyRankRewardItem",
       .rowHeight = kRewardRowHeight,
       .look = TrophyLook::RewardRow(),
       .count = [board] { return static_cast<int>(board.size()); },
       .row = [board](int index) { return TrophyLook::RowOf(Contest(), *board[index]); }},
      contest.SelfRank());
  SetText("Root/e_Button/e_Text", ClaimOrConfirmText(contest));
  contest.BITileTrophyrankFinish();
}

const CollectLook& TrophyCollectController::Look() const {
  static const CollectLook look{.itemLayout = "UI/Activities/TrophyRank/Prefabs/TrophyItem",
                                .atlas = "ActivityTrophyRankAtlas",
                                .chests = {.name = "ui_Trophy{}", .firstLid = 40}};
  return look;
}

int TrophyCollectController::Place() const { return Contest().SelfRank(); }

std::optional<ResList> TrophyCollectController::Rewards() const { return Contest().RewardsOfRank(Place()); }

void TrophyCollectController::Claim() { Contest().ReceiveAwards(); }

Ref<Component> TrophyRankButtonController::CreateHomeUI(Node* parent) {
  return Create<TrophyRankButtonController>(parent, Contest().WindowPath("UIPopupTrophy"), Contest().IsShowEntrance());
}

void TrophyRankButtonController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::TrophyRank;
  ListenForBackHome();
  SetActive(false);
}

void TrophyRankButtonController::UpdateUI() {
  SetActive(Contest().IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return;
  Contest().RefreshRank();
  StartTicking();
}

bool TrophyRankButtonController::OnSecond() {
  TrophyContest& contest = Contest();
  SetActive(contest.IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return false;
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime",
                 contest.IsActivityInReward() ? ClaimOrConfirmText(contest) : contest.GetActivityLeftTimeString());
  const bool joined = contest.IsJoined();
  Lobby::SetText(OwnNode(), "BG/e_Rank", joined ? std::to_string(contest.SelfRank()) : "");
  Child<Image>("BG")->SetSprite(Contests::Sprite(kPlaces.atlas, joined ? "ui_Trophy18" : "ui_Trophy50"));
  return true;
}

void TrophyRankButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Contest().OpenFromEntrance();
}

void TrophyRankButtonController::OnBackHome() {
  TrophyContest& contest = Contest();
  if (!contest.isVictoryPlayAni || !contest.IsShowEntrance()) return;
  contest.isVictoryPlayAni = false;
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), "UIPopupTrophy", "UIPopupTrophy_idle", {}, false));
}

void RegisterTrophyWindows() {
  RegisterComponents<TrophyPopController, TrophyMainController, TrophyRewardsController, TrophyCollectController>();
  RegisterComponents<ContestRow, RankedList, RewardBubble, TrophyRankButtonController>();
}

}  // namespace velmora

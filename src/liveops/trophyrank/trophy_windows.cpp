/*
 * Implements the trophy contest's windows and its side-bar entry against a TrophyTraits reference,
 * so the same classes can serve any contest that has such a table. A window reaches the contest
 * through the traits, refreshes the board, and then hands the list a look and a function that
 * turns a board entry into row data. Looks are cached by the address of the traits, which must
 * therefore stay alive and in place. The small classes near the end bind all this to the tile
 * game's table.
 */
#include "liveops/trophyrank/trophy_windows.h"

#include <map>
#include <utility>
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "framework/events/game_event_names.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "storage/records/activities/contest_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr float kRewardRowHeight = 118;

Contests::PlaceSprites Places(const TrophyTraits& traits) {
  return {.atlas = traits.atlas,
          .medal = "ui_Trophy{}",
          .medalOffset = 25,
          .box = "ui_Trophy0{}",
          .boxOffset = 6,
          .lowerBox = "ui_Trophy10"};
}

const BubbleLook kBubble{.iconTemplate = "p_CommonItem", .rows = {"GameObject/1", "GameObject/2"}};

// One look of each kind for each contest, made on first use: each kind's `make` has a type, and so a table, of its
// own.
template <class Make>
const RowLook& LookOf(const TrophyTraits& traits, Make make) {
  // The returned reference stays good because a std::map does not move its nodes on insertion. Two
  // makers passed as function pointers of the same type would share this table, and the second
  // would get the first one's look; a lambda at each call avoids that.
  static std::map<const TrophyTraits*, RowLook> looks;
  const auto found = looks.find(&traits);
  return found != looks.end() ? found->second : looks.emplace(&traits, make(Places(traits))).first->second;
}

// A row that shows one player alone, the same whether it is the player's or another's.
RowLook SingleRow(const Contests::PlaceSprites& places, std::string_view box) {
  return RowLook{.sprites = places,
                 .myName = "e_OneName",
                 .otherName = "e_OneName",
                 .myPlace = "e_One",
                 .otherPlace = "e_One",
                 .box = box,
                 .score = "e_TrophyCount",
                 .bubble = "e_ButtonForm",
                 .bubbleLook = kBubble};
}

// Goes by whether the place has a reward row. The final board's button and the side-bar entry both
// take their text from here, so they agree.
std::string ClaimOrConfirmText(const TrophyContest& contest) {
  return Localized(contest.GetRewardByRank(contest.SelfRank()) ? "UI_button_claim" : "UI_button_confirm");
}

}  // namespace

namespace TrophyLook {

// This layout has separate nodes for the player and for others. The highlight e_One is also the
// parent of the player's name and place, and its child for the place has the same name, hence the
// doubled path.
const RowLook& MainRow(const TrophyTraits& traits) {
  return LookOf(traits, [](const Contests::PlaceSprites& places) {
    return RowLook{.sprites = places,
                   .highlight = "e_One",
                   .myName = "e_One/e_OneName",
                   .otherName = "e_OtherName",
                   .myPlace = "e_One/e_One",
                   .otherPlace = "e_Other",
                   .box = "e_BoxBtn",
                   .score = "e_TrophyCount",
                   .bubble = "e_ButtonForm",
                   .bubbleLook = kBubble};
  });
}

// The name and place nodes are shared by all players here, so the background is what sets the
// player's row apart.
const RowLook& RewardRow(const TrophyTraits& traits) {
  return LookOf(traits, [](const Contests::PlaceSprites& places) {
    RowLook look = SingleRow(places, "e_Box");
    look.mineBackground = "ui_Trophy20";
    look.otherBackground = "ui_Trophy19";
    return look;
  });
}

const RowLook& MyRow(const TrophyTraits& traits) {
  return LookOf(traits, [](const Contests::PlaceSprites& places) { return SingleRow(places, "e_BoxBtn"); });
}

// Rewards are looked up by the entry's present place and not stored with it, so a row built after
// a sort shows what the new place pays.
RowData RowOf(const TrophyContest& contest, const StorageTrophyRankActivityPlayData& entry) {
  return {.place = entry.Rank(),
          .name = entry.PlayerName(),
          .score = entry.Score(),
          .isMe = entry.IsMe(),
          .rewards = contest.RewardsOfRank(entry.Rank())};
}

}  // namespace TrophyLook

void TrophyPop::PrivateAwake() {
  OnClick("Root/e_CloseBtn", [this] { CloseWithState("ArcheryPop_hide"); });
  OnClick("Root/e_PlayBtn", [this] { OnClickPlayBtn(); });
}

void TrophyPop::OnOpenWindow(const Args&) {
  TrophyContest& contest = _traits.contest();
  // Joining comes first, since the board is built only for a player who has joined.
  contest.JoinActivity();
  contest.RefreshRank();
  const TrophyTraits* traits = &_traits;
  // Its play would lead nowhere once the race has ended.
  ShowLeftTime(
      "Root/Time/e_TimeText", [traits] { return traits->contest().GetActivityLeftTime(); },
      [traits] { return traits->contest().GetActivityLeftTimeString(); },
      [this] { CloseWithState("ArcheryPop_hide", {}, /*buttonSound=*/false); });
}

void TrophyPop::OnClickPlayBtn() {
  // A second tap during the hide animation would otherwise report the play again and start another
  // close.
  if (IsClosing()) return;
  _traits.contest().BITileTrophyrankPlay();
  const TrophyTraits* traits = &_traits;
  // The time is read again in the callback, because the contest can run out between the tap and
  // the close. The lambda holds the traits and not the window, which is on its way out by then.
  CloseWithState("ArcheryPop_hide", [traits] {
    if (traits->contest().GetActivityLeftTime() > 0) traits->play();
  });
}

void TrophyMain::PrivateAwake() {
  // The board keeps the look for as long as it lives: one for each contest, made on first use.
  static std::map<const TrophyTraits*, PinnedRowLook> pins;
  const auto found = pins.find(&_traits);
  const PinnedRowLook& pinned = found != pins.end()
                                    ? found->second
                                    : pins.emplace(&_traits, PinnedRowLook{.path = "Root/p_TrophyRankMainSelfItem",
                                                                           .look = TrophyLook::MyRow(_traits),
                                                                           .topY = 141,
                                                                           .bottomY = -592})
                                          .first->second;
  SetupBoard(pinned, "Root/e_CloseBtn", "ArcheryMain_hide");
  const TrophyTraits* traits = &_traits;
  OnClick("Root/e_InfoBtn", [this, traits] {
    // The start popup doubles as the help page; it is opened from the close callback, not at the
    // tap.
    CloseWithState("ArcheryMain_hide",
                   [traits] { UIManager::Instance().OpenWindow(traits->contest().WindowPath("TrophyPop"), true, {}); });
  });
}

void TrophyMain::OnOpenWindow(const Args&) {
  TrophyContest& contest = _traits.contest();
  // Refreshed before anything is read, so the pinned row and the list below show the same order.
  contest.RefreshRank();
  // Without a built board there is no entry, and the pinned row is left as it is.
  if (const auto me = contest.MyEntry()) _myRow->SetData(TrophyLook::RowOf(contest, *me));

  // A copy of the list, kept by the lambdas below: a later sort of the record does not change the
  // order or count of the rows on show. The entries themselves are shared, so a row asked for
  // later reads its current score and place.
  std::vector<std::shared_ptr<StorageTrophyRankActivityPlayData>> board = contest.Record().PlayDataList().Items();
  const TrophyTraits* traits = &_traits;
  _list->Show(
      {.rowLayout = ResourcesManager::Instance().LoadResource<Layout>(contest.WindowPath("p_TrophyRankMainItem")),
       .identifier = "TrophyRankMainItem",
       .rowHeight = _traits.boardRowHeight,
       .look = TrophyLook::MainRow(_traits),
       .count = [board] { return static_cast<int>(board.size()); },
       .row = [board, traits](int index) { return TrophyLook::RowOf(traits->contest(), *board[index]); },
       .pin =
           [traits](float viewHeight) {
             // The place is read at each call, so the bounds follow a later refresh. At place 10,
             // with rows of 120 and a slack of 15, the row starts at 9 * 120 = 1080 and topFrom is
             // 1095.
             const float rank = static_cast<float>(traits->contest().SelfRank());
             const float row = traits->boardRowHeight;
             return PinBounds{.topFrom = (rank - 1) * row + traits->pinTopSlack,
                              .bottomBelow = rank * row + traits->pinBottomSlack - viewHeight - 0.01f};
           },
       .placePinned = PlacePinnedAction(),
       .hideBubbles = HideBubbleAction()});
  // Unlike the start popup, the board passes no action for the end of the time.
  ShowLeftTime(
      "Root/Time/e_TimeText", [traits] { return traits->contest().GetActivityLeftTime(); },
      [traits] { return traits->contest().GetActivityLeftTimeString(); });
}

void TrophyRewards::PrivateAwake() {
  const TrophyTraits* traits = &_traits;
  SetupRewards([traits] { traits->contest().ClaimOrConfirm(false); });
}

void TrophyRewards::OnOpenWindow(const Args&) {
  TrophyContest& contest = _traits.contest();
  contest.RefreshRank();
  std::vector<std::shared_ptr<StorageTrophyRankActivityPlayData>> board = contest.Record().PlayDataList().Items();
  const TrophyTraits* traits = &_traits;
  // The same frozen copy of the list as on the main board, but with no pinned row; the player's
  // place is passed instead, to choose where the list opens.
  _list->Show(
      {.rowLayout = ResourcesManager::Instance().LoadResource<Layout>(contest.WindowPath("p_TrophyRankRewardItem")),
       .identifier = "TrophyRankRewardItem",
       .rowHeight = kRewardRowHeight,
       .look = TrophyLook::RewardRow(_traits),
       .count = [board] { return static_cast<int>(board.size()); },
       .row = [board, traits](int index) { return TrophyLook::RowOf(traits->contest(), *board[index]); }},
      contest.SelfRank());
  SetText("Root/e_Button/e_Text", ClaimOrConfirmText(contest));
  contest.BITileTrophyrankFinish();
}

const CollectLook& TrophyCollect::Look() const {
  static std::map<const TrophyTraits*, std::pair<std::string, CollectLook>> looks;
  auto found = looks.find(&_traits);
  if (found == looks.end()) {
    // The path goes into the map first and the look is built from the stored string, so a view
    // into it refers to its final address. Building both and then moving them in could leave such
    // a view pointing at the old string.
    found = looks.emplace(&_traits, std::pair{_traits.contest().WindowPath("TrophyItem"), CollectLook{}}).first;
    found->second.second = CollectLook{.itemLayout = found->second.first,
                                       .atlas = _traits.atlas,
                                       .chests = {.name = "ui_Trophy{}", .firstLid = 40},
                                       .cup = _traits.collectCup,
                                       .cupName = "ui_Trophy{:02}",
                                       .cupFirst = 7};
  }
  return found->second.second;
}

int TrophyCollect::Place() const { return _traits.contest().SelfRank(); }

std::optional<ResList> TrophyCollect::Rewards() const { return _traits.contest().RewardsOfRank(Place()); }

// Payment happens here, at the claim; opening the window only displays the rewards.
void TrophyCollect::Claim() { _traits.contest().ReceiveAwards(); }

void TrophyEntrance::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::TrophyRank;
  ListenForBackHome();
  // Hidden until UpdateUI finds that the entrance should show.
  SetActive(false);
}

void TrophyEntrance::UpdateUI() {
  TrophyContest& contest = _traits.contest();
  SetActive(contest.IsShowEntrance());
  // A hidden entry neither refreshes the board nor starts ticking.
  if (!OwnNode().ActiveSelf()) return;
  contest.RefreshRank();
  StartTicking();
}

// Visibility is tested again at each tick, so the entry disappears by itself when the contest is
// over. It returns false from then on, and UpdateUI is what starts the ticking again.
bool TrophyEntrance::OnSecond() {
  TrophyContest& contest = _traits.contest();
  SetActive(contest.IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return false;
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime",
                 contest.IsActivityInReward() ? ClaimOrConfirmText(contest) : contest.GetActivityLeftTimeString());
  const bool joined = contest.IsJoined();
  // The tick does not refresh the board; the place is the one the last refresh left. A player who
  // has not joined gets an empty text and the other background.
  Lobby::SetText(OwnNode(), "BG/e_Rank", joined ? std::to_string(contest.SelfRank()) : "");
  Child<Image>("BG")->SetSprite(Contests::Sprite(_traits.atlas, joined ? "ui_Trophy18" : "ui_Trophy50"));
  return true;
}

void TrophyEntrance::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  _traits.contest().OpenFromEntrance();
}

void TrophyEntrance::OnBackHome() {
  TrophyContest& contest = _traits.contest();
  // The flag is cleared only when the animation will play, so a win counted while the entrance is
  // hidden is still celebrated on a later return. Being a flag and not a count, it gives several
  // wins one celebration.
  if (!contest.isVictoryPlayAni || !contest.IsShowEntrance()) return;
  contest.isVictoryPlayAni = false;
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), "UIPopupTrophy", "UIPopupTrophy_idle", {}, false));
}

// The base classes keep a reference, not a copy, which suits kTraits as a static member.
TrophyPopController::TrophyPopController() : TrophyPop(ActivityTrophyRankManager::kTraits) {}
TrophyMainController::TrophyMainController() : TrophyMain(ActivityTrophyRankManager::kTraits) {}
TrophyRewardsController::TrophyRewardsController() : TrophyRewards(ActivityTrophyRankManager::kTraits) {}
TrophyCollectController::TrophyCollectController() : TrophyCollect(ActivityTrophyRankManager::kTraits) {}
TrophyRankButtonController::TrophyRankButtonController() : TrophyEntrance(ActivityTrophyRankManager::kTraits) {}

Ref<Component> TrophyRankButtonController::CreateHomeUI(Node* parent) {
  // Passes its own type, so that the entry created is this class; the base cannot be built
  // directly, its constructor being protected.
  return TrophyEntrance::CreateHomeUI<TrophyRankButtonController>(ActivityTrophyRankManager::kTraits, parent);
}

void RegisterTrophyWindows() {
  RegisterComponents<TrophyPopController, TrophyMainController, TrophyRewardsController, TrophyCollectController>();
  RegisterComponents<ContestRow, RankedList, RewardBubble, TrophyRankButtonController>();
}

}  // namespace velmora

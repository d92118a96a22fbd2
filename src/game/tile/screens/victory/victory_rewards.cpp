/*
 * Fills the victory window's reward items and flies what the level collected from the counters in
 * its frame into them. CreateReward must run first, since it takes the amounts from the level's
 * result that the flights and the videos read afterwards. FlyCollect then serves the page that is
 * shown first, while a page turn ends in OnOpenRewardEnd, which shows the coins and goes on to
 * FlyCoinCollect. The counters are looked up once and may be null, so the code tests them before
 * each use.
 */
#include "configs/ad_const_define.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "framework/scene/transform_fly.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/base/target_counter.h"
#include "game/tile/screens/victory/reward_row.h"
#include "game/tile/screens/victory/victory_window.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace LevelScreens;

namespace {

constexpr auto kGoldenRays = "vfx_Background_001";
constexpr auto kRoomRays = "vfx_Background_002";

const M3GameManager& Board() { return M3GameManager::Instance(); }

SpritePtr BigIcon(int resourceId) { return UserData::GetResourceIcon(resourceId, ResourceSubType::Big); }

void Fill(Node& item, int resourceId, int amount) {
  item.Child<Image>("Icon")->SetSprite(BigIcon(resourceId));
  ShowAmount(item, amount);
}

}  // namespace

void UIGameVictoryController::InitCollect() {
  using namespace Game::M3GameFilter;
  using Counter = Ref<UIGameTargetController>;

  // The room activity sets this number for its own levels; CreateRewardForCollect replaces it on a
  // level that has IsCollectReward set and is no room level.
  _rvToken = collectRoomScreens->GetRvToken();
  _targetCtr = Queries().ApplyFilter<Counter>(GET_M3_COLLECT_ROOM_OBJECT);
  _targetKeyCtr = Queries().ApplyFilter<Counter>(GET_M3_COLLECT_KEY_OBJECT);
  _targetCoinCtr = Queries().ApplyFilter<Counter>(GET_M3_COLLECT_COIN_OBJECT);
}

void UIGameVictoryController::CreateReward() {
  // Without a result both counts keep their initial zero, and the items are filled with that.
  if (const auto& result = Level().LevelResult) {
    _coinCount = result->coin;
    _keyCount = result->decoCoin;
  }
  Fill(*_coinItem, ToInt(ResourceId::Coin), _coinCount);
  Fill(*_keyItem, ToInt(ResourceId::Key), _keyCount);
  Fill(*_firstCoinItem, ToInt(ResourceId::Coin), _coinCount);
  Fill(*_firstKeyItem, LevelDataHelper::GetCurRoomKey(), _keyCount);

  // The order of these tests matters: a challenge never reaches the collecting branch, and only a
  // level that is neither gets the plain key video below.
  if (IsChallengeLevel()) return CreateChallengeReward();
  if (CreateRewardForCollect()) return;
  _firstKeyVideoButton->SetActive(CanPlayVideo(ADConstDefine::RV_GameWinMoreGem));
  _firstKeyItem->Child(kGoldenRays)->SetActive(true);
}

void UIGameVictoryController::CreateChallengeReward() {
  _firstKeyItem->SetActive(_keyCount > 0);
  _keyItem->SetActive(_keyCount > 0);
  _boxButton->SetActive(CanPlayVideo(ADConstDefine::RV_CalendarGetBoxReward));
  LevelDataHelper::RefreshRewardBox(_boxButton);
  _firstKeyItem->Child(kGoldenRays)->SetActive(true);
}

// The amounts start at the part of the reward that does not fly in.
bool UIGameVictoryController::CreateRewardForCollect() {
  constexpr int kKeysForVideo = 100;

  if (IsCollectRoomLevel()) {
    OfferCollectVideo(LevelDataHelper::GetCurRoomKey(), Board().CurCollectCount);
    _firstKeyItem->Child(kRoomRays)->SetActive(true);
    return true;
  }
  if (!Level().IsCollectReward) return false;

  ShowAmount(*_firstCoinItem, _coinCount - Board().CurCoinCount);
  // Without keys the page starts on the coins at once. PlayAppearAni tests the same count, so that
  // the first press then leaves instead of turning the page.
  if (Board().KeyCount < 1) {
    _firstKeyItem->SetActive(false);
    _firstCoinItem->SetActive(true);
    _firstCoinItem->Child(kGoldenRays)->SetActive(true);
  } else {
    _rvToken = kKeysForVideo;
    OfferCollectVideo(ToInt(ResourceId::Key), Board().CurKeyCount);
    _firstKeyItem->Child(kGoldenRays)->SetActive(true);
  }
  return true;
}

void UIGameVictoryController::OfferCollectVideo(int resourceId, int stillToFly) {
  _firstKeyItem->SetActive(_keyCount > 0);
  // On a room level with 12 keys, 5 of them still to fly, this shows 7, and FlyCollect later
  // counts the same item from 7 to 12.
  ShowAmount(*_firstKeyItem, _keyCount - stillToFly);
  _collectVideoButton->SetActive(CanPlayVideo(ADConstDefine::RV_GameWinMoreCollect));
  _collectVideoButton->Child<Image>("fitmentGroup")->SetSprite(BigIcon(resourceId));
  _collectVideoButton->Child<Text>("fitmentGroup/NextText")
      ->SetText(fmt::format("{}\n+{}", Localized("UI_common_free"), _rvToken));
}

void UIGameVictoryController::OnCollectOpend() {
  if (_targetCtr && IsCollectTargetFly()) _targetCtr->SetSortingOrder(*this);
  if (!Level().IsCollectReward) return;
  // Brings up just the counter that is emptied first. When there are keys, the coins' counter gets
  // its sorting order in OnCollectOpend1, as the page turns.
  if (const auto counter = Board().CurKeyCount > 0 ? _targetKeyCtr : _targetCoinCtr) {
    counter->SetActive(true);
    counter->SetSortingOrder(*this);
  }
}

void UIGameVictoryController::OnCollectOpend1() {
  if (!Level().IsCollectReward || Board().CurCoinCount < 1) return;
  if (_targetCoinCtr) _targetCoinCtr->SetSortingOrder(*this);
  _firstCoinItem->Child(kGoldenRays)->SetActive(true);
}

void UIGameVictoryController::OnCollectCoinOpend() {
  if (_targetCoinCtr && IsCollectTargetFly()) _targetCoinCtr->SetSortingOrder(*this);
}

bool UIGameVictoryController::IsCollectTargetFly() const {
  return IsCollectRoomLevel() && Board().ActivityCollectTotalCount > 0 && Board().CurCollectCount > 0;
}

void UIGameVictoryController::FlyCollect() {
  // The room's counter is not restored on landing, because PlayAppearAni does that when the page
  // is turned.
  if (IsCollectTargetFly()) Fly(_targetCtr, _firstKeyItem, _keyCount - Board().CurCollectCount, _keyCount, false);
  if (Board().KeyCount < 1) return FlyCoinCollect();
  if (Level().IsCollectReward && Board().CurKeyCount > 0) Fly(_targetKeyCtr, _firstKeyItem, 0, _keyCount, true);
}

// Runs after the turn to the coins, or straight from FlyCollect when the level gave no keys. The
// keys' counter is put away first, even if no coins fly afterwards.
void UIGameVictoryController::FlyCoinCollect() {
  if (_targetKeyCtr) {
    _targetKeyCtr->RestoreSortingOrder();
    _targetKeyCtr->SetActive(false);
  }
  if (!Level().IsCollectReward || !_targetCoinCtr || Board().CurCoinCount < 1) return;
  ShowAmount(*_firstCoinItem, 0);
  Fly(_targetCoinCtr, _firstCoinItem, 0, _coinCount, true);
}

// Empties the counter into the item, whose amount counts up from the first arrival. Input is off until the last.
void UIGameVictoryController::Fly(Ref<UIGameTargetController> counter, Ref<Node> item, int from, int to,
                                  bool restoreCounter) {
  constexpr int kMostCopies = 6;
  constexpr float kFlightSeconds = 0.4f;
  constexpr float kCountDownSeconds = 0.5f;
  constexpr float kCountUpSeconds = 0.7f;

  if (!counter || IsClosing()) return;
  // A counter at 9 sends 6 copies, one at 4 sends 4. The amount shown runs between the two given
  // numbers, so the cap does not change it.
  const int copies = std::min(counter->CollectedCount(), kMostCopies);
  // The numbers and refs are captured by copy, because the arrivals come after Fly has returned.
  const auto onArrival = [=, this](int index) {
    Play(Sound::RewardLands);
    item->Require<Animator>()->Play("feedback_01");
    if (index == 0)
      Tweens::Int(from, to, kCountUpSeconds, Guard(item, [item](int shown) { ShowAmount(*item, shown); }));
    // With 6 copies the indices run from 0 to 5, and just index 5 gets past this line to give the
    // input back.
    if (index < copies - 1) return;
    _isFlying = false;
    UIRoot::Instance().SetEnableEventSystem(true);
    if (restoreCounter && counter) counter->RestoreSortingOrder();
  };

  counter->StartAction(counter->CollectedCount(), 0, kCountDownSeconds);
  // OnDestroy reads this flag, to turn the input on again if the window goes before the last copy
  // lands.
  _isFlying = true;
  UIRoot::Instance().SetEnableEventSystem(false);
  const auto icon = counter->GetTergetObject();
  TransformFly::FlyToTargetPos(icon->Position(), item->Position(), icon, nullptr, icon->Parent(),
                               {.objCount = copies,
                                .duration = kFlightSeconds,
                                .scaleAnimate = true,
                                .controlType = TransformFly::ControlType::Right},
                               Guard(this, onArrival));
}

void UIGameVictoryController::OnOpenRewardBegin(const Game::EventData& data) {
  _boxButton->SetActive(false);
  _isCanReturn = true;
  // The placement is taken out of the event now, since the box opens only when the page has played
  // its disappearance.
  PlayThen(kRewardDisappear, [placement = data.String] { LevelDataHelper::OpenAdRewardBox(placement); });
}

// Turns to the coins.
void UIGameVictoryController::OnOpenRewardEnd() {
  // The page turn and the event for the box's end both lead here, and the window may already be
  // closing by then.
  if (IsClosing()) return;
  _firstCoinItem->SetActive(true);
  for (const auto& node : {_firstKeyItem, _firstKeyVideoButton, _boxButton, _collectVideoButton})
    node->SetActive(false);
  if (!CheckShowRvCoinFitmentButton()) _keyVideoButton->SetActive(CanPlayVideo(ADConstDefine::RV_GameWinMoreCoin));
  PlayThen(kRewardAppear, Bind(this, &UIGameVictoryController::FlyCoinCollect));
}

}  // namespace velmora

/*
 * Connects the daily features to the rest of the game, which reaches them through ports, named
 * slots and registered components. Most port structs hold no state and forward each call to a
 * manager's singleton, so callers read its current values. The golden tile ports also share one
 * remembered lobby widget: GoldSlider records it, and GoldenTiles paints and animates through it
 * when it exists. RegisterDaily is the single entry point, and none of these adapters is in place
 * until it has run.
 */
#include "liveops/daily/register.h"

#include "app/backhome/ports.h"
#include "app/home_popups.h"
#include "app/ports.h"
#include "configs/core/ports.h"
#include "configs/m3_config_manager.h"
#include "economy/wallet/ports.h"
#include "game/tile/progress/ports.h"
#include "home/lobby/ports.h"
#include "home/rooms/ports.h"
#include "liveops/daily/album/collection_views.h"
#include "liveops/daily/bonus/daily_bonus_views.h"
#include "liveops/daily/challenge/challenge_views.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/daily/golden/gold_collection_views.h"
#include "liveops/daily/popups/video_popups.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/daily/sign/daily_sign_views.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "liveops/daily/videos/daily_rv_views.h"
#include "shop/core/ports.h"
#include "storage/records/storage_m3_game.h"

namespace velmora {
namespace {

DailyChallengeManager& Calendar() { return DailyChallengeManager::Instance(); }
GoldCollectionModule& Golden() { return GoldCollectionModule::Instance(); }

// The level's view of the challenge calendar. Level ids, win rewards and results all go to the one
// manager, so a level begun here is the one that LevelComplete or LevelFail closes.
struct ChallengeLevels : DailyChallengeLevelsPort {
  int CurLevelId() const override { return Calendar().CurLevelId; }
  std::string GetLevelIdString() const override { return Calendar().GetLevelIdString(); }
  int GetWinCoin() const override { return Calendar().GetWinCoin(); }
  int GetWinKeys() const override { return Calendar().GetWinKeys(); }
  void BeginPlayLevel(int levelId) override { Calendar().BeginPlayLevel(levelId); }
  void LevelComplete() override { Calendar().LevelComplete(); }
  void LevelFail() override { Calendar().LevelFail(); }
  // The manager appends to a list that it is handed; the port returns that list by value, so the
  // caller needs no list of its own.
  std::vector<Proceeds> OpenRewardBoxInGame() override {
    std::vector<Proceeds> rewards;
    Calendar().OpenRewardBoxInGame(rewards);
    return rewards;
  }
  void RefreshRewardBox(Node& box) override;
};

struct ChallengeTables : ConfigChallengePort {
  bool IsPassChallengeLevel(int challengeId) const override { return Calendar().IsPassChallengeLevel(challengeId); }
};

struct JigsawPieces : JigsawPiecesPort {
  SpritePtr GetNodeIcon(int challengeId) override { return Calendar().GetNodeIcon(challengeId); }
};

struct DailyEntries : DailyEntriesPort {
  bool IsChallengeEnabled() const override { return Calendar().IsDailyChallengeEnable(); }
  // Today's challenge is looked up by the id that the calendar holds at the moment of the call, so
  // the answer follows the calendar when its day changes.
  bool IsTodaysChallengePassed() const override {
    return Calendar().IsPassChallengeLevel(Calendar().CurDayChallengeId);
  }
  void UpdateVideoShop() override { DailyRVModel::Instance().UpdateRVShopState(); }
};

struct GoldOpen : GoldCollectionPort {
  bool IsOpen() const override { return Golden().IsOpen(); }
};

// The widget of the lobby's top bar, while there is one.
Ref<GoldCollectionController>& LobbyWidget() {
  static Ref<GoldCollectionController> widget;
  return widget;
}

struct GoldenTiles : GoldenTilesPort {
  bool IsOpen() const override { return Golden().IsOpen(); }
  int GoldNum() const override { return Golden().GoldNum(); }
  // Empty when the module has no step to offer. The bonus list is read as an id followed by a
  // number: a count of 30 with the list 5, 20 gives a goal of 30 and a reward of 20 of resource 5.
  // A shorter list leaves the reward at its default, and the goal still stands.
  std::optional<Step> CurrentStep() const override {
    const auto step = Golden().GetGoldenTileConfig();
    if (!step) return std::nullopt;
    Step current{.goal = step->count};
    if (step->bonusList.size() >= 2) current.reward = ResData(step->bonusList[0], step->bonusList[1]);
    return current;
  }
  // The module moves on first, so that the widget is repainted from the new step. Without a lobby
  // widget the step still advances and nothing is drawn.
  void NextReward() override {
    Golden().NextReward();
    if (const auto widget = LobbyWidget()) {
      widget->UpdateUI();
      widget->UpdateView(false);
    }
  }
  // Null while there is no lobby widget, so callers must test it before they use it as a target.
  Ref<Node> Widget() const override {
    const auto widget = LobbyWidget();
    return widget ? widget->Child("GoldCollection") : nullptr;
  }
  // The amount shown is set on the widget alone; the module's own count is not touched here, nor
  // by MoneyAnim.
  void InitMoney(int value) override {
    if (const auto widget = LobbyWidget()) widget->InitMoney(ResourceId::GoldTile, value);
  }
  void MoneyAnim(int added, float seconds) override {
    if (const auto widget = LobbyWidget()) widget->MoneyAnim(ResourceId::GoldTile, added, seconds);
  }
  // Replaces the action set before. With no lobby widget the action is dropped and will not run.
  void SetGetRewardAction(Action<> claim) override {
    if (const auto widget = LobbyWidget()) widget->getRewardAction = std::move(claim);
  }
};

struct GoldSlider : GoldSliderPort {
  // Each call returns the widget of the slider it was given, whether or not that is the one
  // remembered for GoldenTiles.
  Ref<SuperMainController> AddWidget(Node& slider) override {
    const Ref<GoldCollectionController> widget = GoldCollectionController::AddTo(slider);
    // The first is the lobby's: the list of rewards adds one of its own later, and only shows it.
    if (!LobbyWidget()) LobbyWidget() = widget;
    return widget;
  }
  // Looks on the slider it is given and not at the remembered widget, since the slider may be the
  // reward list's. A slider without the component is left as it is.
  void DisableRewardBox(Node& slider) override {
    if (const auto widget = slider.Get<GoldCollectionController>()) widget->DisableRewardBox();
  }
  int GetCurConfigIndex() const override { return Golden().GetCurConfigIndex(); }
};

struct VideoShopUnlock : VideoShopUnlockPort {
  void LevelPassed4RVShop(int passedLevelCount) override {
    DailyRVModel::Instance().LevelPassed4RVShop(passedLevelCount);
  }
};

struct SignInCalendar : SignInCalendarPort {
  void OpenMainUI() override { DailySignModel::Instance().OpenMainUI(); }
};

struct SignInRoomNodes : SignInRoomNodesPort {
  // The model writes lockTips only when it answers true, and accepts null from a caller that wants
  // the answer alone.
  bool CheckIsDailySignRoomNode(int nodeId, std::string* lockTips) const override {
    return DailySignModel::Instance().CheckIsDailySignRoomNode(nodeId, lockTips);
  }
};

// GetOrAdd lets the same box be refreshed again without gaining a second controller.
void ChallengeLevels::RefreshRewardBox(Node& box) {
  box.GetOrAdd<UIDailyChallengeBoxController>()->RefreshInGameVictory(Calendar().CurGroupId);
}

// The controller's answer is dropped, since the port returns nothing; that controller answers
// false and opens no window.
struct FreeCoinsOffer : FreeCoinsOfferPort {
  void CanShowUI() override { UIPopupFreeCoinsController::CanShowUI(); }
};

// Each port gets its one implementation here. A struct added above has no effect until it is
// emplaced in this list.
void RegisterPorts() {
  dailyChallengeLevels.Emplace<ChallengeLevels>();
  configChallenge.Emplace<ChallengeTables>();
  jigsawPieces.Emplace<JigsawPieces>();
  dailyEntries.Emplace<DailyEntries>();
  goldCollection.Emplace<GoldOpen>();
  goldenTiles.Emplace<GoldenTiles>();
  goldSlider.Emplace<GoldSlider>();
  videoShopUnlock.Emplace<VideoShopUnlock>();
  signInCalendar.Emplace<SignInCalendar>();
  signInRoomNodes.Emplace<SignInRoomNodes>();
  freeCoinsOffer.Emplace<FreeCoinsOffer>();
}

// The lobby column gets its button through a factory that may return null, when the button's
// layout does not load. The popup slot gets a function that both asks and opens.
void RegisterSignIn() {
  lobbyEntries.Fill("DailySign",
                    [](Node* column) -> Ref<Component> { return DailySignButtonController::Create(column); });
  backHomePopups.Fill("DailySignCanShowUI", &UIPopupDailySignController::CanShowUI);
}

void RegisterGolden() { backHomePopups.Fill("NoGoldenCanShowUI", &UIPopupNoGoldenController::CanShowUI); }

// Slots are filled by string, so the compiler does not check a key: renaming a method is caught
// here, while changing a string is not.
void RegisterCalendar() {
  backHomePopups.Fill("CanShowUIFirist", &UIDailyChallengeMainController::CanShowUIFirist);
  backHomePopups.Fill("CanShowUIVictory", &UIDailyChallengeMainController::CanShowUIVictory);
  backHomePopups.Fill("DailyChallengeShowUI", &UIDailyChallengeMainController::CanShowUI);
  lobbyViews.Fill("Theme",
                  [](Node& node) -> Ref<SuperMainController> { return Main_CollectionController::AddTo(node); });
}

void RegisterVideoPopups() {
  backHomePopups.Fill("PopupDailyCanShowUI", &UIPopupDailyController::CanShowUI);
  backHomePopups.Fill("DailyRVCanShowUI", &UIDailyRVController::CanShowUI);
}

}  // namespace

// A controller that a layout or a window needs by name has to be listed here as well as written;
// the template list covers those registered without a name of their own.
void RegisterDaily() {
  RegisterComponents<DailySignButtonController, DailySignItem, UIPopupDailySignController, GoldCollectionController,
                     UIDailyChallengeMainController, UIDailyChallengeDayController, UIDailyChallengePicsController,
                     UIDailyChallengePicsNodeController, UIDailyChallengeEffectController,
                     UIDailyChallengeBoxController, Main_CollectionController, UICollectionNormalController,
                     UICollectionChallengeController, UICollectionItem, UICollectionItemBg, UICollectionItemTile,
                     UICollectionChallengeItem, UIDailyRVController, UIDailyRVItemController, DailyBonusItem,
                     UIPopupDailyController, UIPopupFreeCoinsController>();
  // Found by the names of their layouts, which the content keeps.
  RegisterComponent<UIPopupDailyBonusController>("UIPopupDailyBounsController");
  RegisterComponent<UIPopupMysteryGiftController>("UIPopupMisteryGiftController");
  RegisterComponent<UIPopupNoGoldenController>("UIPopupNoGlodenController");
  RegisterPorts();
  RegisterSignIn();
  RegisterGolden();
  RegisterCalendar();
  RegisterVideoPopups();
}

}  // namespace velmora

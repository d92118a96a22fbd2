/*
 * Adds the pictures of a level: its frames in play, the lessons, winning, losing and the offers.
 * Nearly all enter a level from the lobby and then act on it, by playing tiles, by setting the
 * state of the board or its screens, or by opening a window by its path. State that a window is to
 * show is set before that window is opened.
 */
#include <fmt/format.h>

#include <set>

#include "drive/gallery/exhibits.h"
#include "drive/tile_play.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/hud/collection_target.h"
#include "game/tile/screens/loss/revive_window.h"
#include "game/tile/screens/offers/gift_windows.h"
#include "game/tile/screens/offers/prop_offers.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using LevelScreens::Level;

constexpr int kPlainLevel = 12;
constexpr int kTimedLevel = 22;
constexpr int kTwoLayoutLevel = 23;
constexpr int kCoinAndKeyLevel = 46;

// Answers the level's screens as a streak at 4 of 10 that may show its quit tip, so that no
// contest has to be set up and played.
struct RunningStreak : WinStreakScreensPort {
  bool CanShowQuitTip() const override { return true; }
  int StreakLevel() const override { return 4; }
  int MaxLevel() const override { return 10; }
};

struct RaisedRate : BullsEyeScreensPort {
  bool CanShowQuitTip() const override { return true; }
  int PassCount() const override { return 2; }
};

// Without an `arrange` the picture is the level as it stands once entered. The test is needed
// because calling an empty std::function throws.
void AddInLevel(Gallery& gallery, const std::string& name, int level, Gallery::Arrange arrange = {}) {
  gallery.Add("level-" + name, [level, arrange](Driver& game) {
    EnterLevel(game, level);
    if (arrange) arrange(game);
  });
}

// Opens nothing itself but returns an arrangement that will. The path and arguments are captured
// by value, since the arrangement runs long after the caller's strings are gone.
Gallery::Arrange Opening(std::string path, Args args = {}) {
  return [=](Driver&) { UIManager::Instance().OpenSaffrelWindow(path, UIWindowType::PopupTip, args); };
}

// Returns only once UICurrentCoins is there, so that a caller can go on to tap the window's
// buttons.
void OfferRevive(Driver& game, bool timedOut = false) {
  Level().GameRevive(timedOut);
  game.WaitFor("UICurrentCoins");
}

void AddFrames(Gallery& gallery) {
  AddInLevel(gallery, "UIGameMain", kPlainLevel, [](Driver& game) {
    UserData::Instance().SetRes(ResourceId::SuperBack, 0, {});
    // The list is read again for each of the four tiles, since taking one can change which are
    // selectable.
    for (int i = 0; i < 4; ++i) TakeTile(game, M3GameManager::Instance().SelectableItemList().front());
  });
  AddInLevel(gallery, "UIGameMain-timed", kTimedLevel);
  AddInLevel(gallery, "UIGameMain-two-layouts", kTwoLayoutLevel);
  AddInLevel(gallery, "UIGameCollectionTarget", kCoinAndKeyLevel, [](Driver& game) {
    // The level shows its own targets on entering. They have to be gone first, so that the picture
    // holds the window opened below, with 18 coins and 9 keys.
    game.WaitForGone("UIGameCollectionTarget");
    UIGameCollectionTargetController::ShowTarget(
        {UserData::GetResourceIcon(ResourceId::Coin), UserData::GetResourceIcon(ResourceId::Key)}, {18, 9});
  });
  AddInLevel(gallery, "UIPopupPause", kPlainLevel, [](Driver& game) {
    game.Tap("StopButton");
    game.Tap("ShakeButton");
  });
  AddInLevel(gallery, "UIGamePause", kPlainLevel, Opening("UIGame/UIGamePause"));
}

// Each prop and special tile is taught on a level of its own, with a guide that points at it.
void AddLessons(Gallery& gallery) {
  constexpr int kSuperBackLevel = 7;
  constexpr std::pair<int, std::string_view> kLessons[] = {{3, "GUIDE_5"},   {5, "GUIDE_9"},  {7, "GUIDE_10"},
                                                           {9, "GUIDE_53"},  {6, "GUIDE_11"}, {14, "GUIDE_12"},
                                                           {30, "GUIDE_13"}, {51, "GUIDE_14"}};
  for (const auto& [level, guide] : kLessons) {
    gallery.Add(fmt::format("level-lesson-{}", level), [level, guide](Driver& game) {
      // An exhibit starts with the guides seen, so this one is struck from the finished ones. That
      // has to come before the level is entered, or the lesson would count as learnt and the wait
      // for its portrait would be in vain.
      StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove(std::string(guide));
      EnterLevel(game, level);
      // The super back is taught once the tray holds three tiles that do not match.
      if (level == kSuperBackLevel) {
        M3GameManager& board = M3GameManager::Instance();
        for (const M3ItemPtr& tile : board.SelectableItemList()) {
          // Read afresh for each tile, as the tray has just changed. With types 2 and 5 held,
          // another 5 is passed over and a 9 is taken; from then on three types are held and the
          // remaining tiles are left alone.
          const std::set<int> held = board.CollectionBanner()->TypesHashSet();
          if (held.size() < 3 && !held.contains(tile->Type())) TakeTile(game, tile);
        }
      }
      game.WaitFor("UIGuidePortrait");
      game.Wait(1);
    });
  }
}

void AddVictories(Gallery& gallery) {
  AddInLevel(gallery, "UIGameVictory", 8, [](Driver& game) {
    SolveLevel(game);
    game.WaitFor("UIGameVictory/ContinueButton");
  });
  AddInLevel(gallery, "UIGameVictory-chest", 5, [](Driver& game) {
    SolveLevel(game);
    // This level's win brings a chest, which is claimed before the wait for the continue button.
    ClaimChest(game);
    game.WaitFor("UIGameVictory/ContinueButton");
  });
  AddInLevel(gallery, "UIGameVictory-collected", kCoinAndKeyLevel, [](Driver& game) {
    // The keys fly from their counter into the window, and are counted as they land.
    constexpr double kFlightSeconds = 3;
    SolveLevel(game);
    game.WaitFor("FirstGroup");
    game.Wait(kFlightSeconds);
  });
}

void AddLosses(Gallery& gallery) {
  AddInLevel(gallery, "UIRevive", kPlainLevel, [](Driver& game) { OfferRevive(game); });
  gallery.Add("level-UIRevive-lesson", [](Driver& game) {
    // Struck from the finished guides before the level is entered, as for the lessons.
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_8");
    EnterLevel(game, kPlainLevel);
    OfferRevive(game);
    game.WaitFor("UIGuidePortrait");
  });
  AddInLevel(gallery, "UIRevive-again", kPlainLevel, [](Driver& game) {
    // Makes the round count one revive as used before the window opens, without losing and
    // reviving for it.
    M3GameManager::Instance().curRoundReviveTimes = 1;
    OfferRevive(game);
  });
  AddInLevel(gallery, "UIRevive-curtain", kPlainLevel, [](Driver& game) {
    M3GameManager::Instance().FailByCurtainBlock = true;
    OfferRevive(game);
  });
  AddInLevel(gallery, "UIRevive-time", kTimedLevel, [](Driver& game) { OfferRevive(game, true); });
  AddInLevel(gallery, "UIRevive-streak", kPlainLevel, [](Driver& game) {
    // The streak has to be in place before the tap on the close button, for it is turning the
    // revive down that leads on to the quit tip.
    winStreakScreens.Emplace<RunningStreak>();
    OfferRevive(game);
    game.Tap("GroupButton/ButtonClose");
  });
  AddInLevel(gallery, "UIRevive-rate", kPlainLevel, [](Driver& game) {
    bullsEyeScreens.Emplace<RaisedRate>();
    OfferRevive(game);
    game.Tap("GroupButton/ButtonClose");
  });
  AddInLevel(gallery, "UIGameGoldLevelFailed", kPlainLevel, [](Driver&) {
    // The count is written straight into the running level, and the helper, not a path given here,
    // then picks the window for the failure.
    Level().LevelRuntime->CollectGoldenCount = 4;
    LevelDataHelper::ShowGameFailedUI(QuitEnum::FailedQuit);
  });
  for (const std::string window : {"UIGameFailed", "UIGameFailedForDungeon"}) {
    AddInLevel(gallery, window, kPlainLevel, Opening("UIGame/" + window, {QuitEnum::FailedQuit}));
  }
  // Nothing in play opens the window of coins that fall short.
  AddInLevel(gallery, "UINoMuchCoin", kPlainLevel, Opening("UIGame/UINoMuchCoin"));
  // Giving up while lives are unlimited costs none.
  AddInLevel(gallery, "UIGameFailed-unlimited", kPlainLevel, [](Driver& game) {
    constexpr int64_t kHour = 3'600'000;
    EnergyModel::Instance().AddEnergyUnlimitedTime(kHour, {});
    // Opening only builds the arrangement; the call with `game` after it runs it at once, with the
    // unlimited hour already granted.
    Opening("UIGame/UIGameFailed", {QuitEnum::FailedQuit})(game);
  });
}

void AddOffers(Gallery& gallery) {
  AddInLevel(gallery, "UIPopupPurchaseProp", kPlainLevel,
             [](Driver&) { UIPopupPurchasePropController::Offer(ToInt(ResourceId::Shuffle)); });
  AddInLevel(gallery, "UIGameGetProps", kPlainLevel, [](Driver&) {
    UIManager::Instance()
        .OpenWindow<UIGameGetPropsController>(UIGameGetPropsController::kPath)
        ->InitData(ToInt(ResourceId::Back_3));
  });
  AddInLevel(gallery, "UIPrompt", kPlainLevel, Opening(UIPromptController::kPath));
  // This window needs no level behind it, so the quicker setting will do.
  gallery.AddAlone("level-UIGameGetGift", [](Driver& game) {
    UIManager::Instance().OpenWindow(UIGameGetGiftController::kPath);
    game.WaitFor("ClaimButton");
  });
}

}  // namespace

void AddLevelExhibits(Gallery& gallery) {
  AddFrames(gallery);
  AddLessons(gallery);
  AddVictories(gallery);
  AddLosses(gallery);
  AddOffers(gallery);
}

}  // namespace velmora

#include <limits>

#include "app/modes.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "drive/gallery/exhibits.h"
#include "economy/wallet/user_data.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/framework/timer.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/screens/level/booster_popups.h"
#include "modes/screw/screens/level/level_notices.h"
#include "modes/screw/screens/level/quit_windows.h"
#include "modes/screw/screens/level/ui_game_fail.h"
#include "modes/screw/screens/shop/screw_offer_windows.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

// A window over the first screw level.
void OverLevel(Gallery& gallery, std::string name, std::function<void(Driver&)> open) {
  gallery.AddAlone("screw-" + name, [open](Driver& game) {
    UserData::Instance().AddRes(ResourceId::SMCoin, 640, {});
    UserData::Instance().AddRes(ResourceId::Hammer, 2, {});
    ModeOf(GameMode::Screw).Enter();
    game.Wait(1);
    open(game);
    game.Wait(1);
  });
}

void Open(std::string_view path, Args args = {}) { UIManager::Instance().OpenWindow(path, std::move(args)); }

}  // namespace

void AddScrewExhibits(Gallery& gallery) {
  // The first screw level as it opens, under its head-up display.
  OverLevel(gallery, "Level1", [](Driver&) {});
  OverLevel(gallery, "UIGame-hammer", [](Driver&) {
    ScrewMatchGameManager::Instance()->InGameData()->ChangeItemPlayType(EItemPlayType::Broken, true);
  });
  OverLevel(gallery, "UIUnlocked",
            [](Driver&) { Open(SMUINameConst::UIWin_UnlockAdditionPlay, {UIUnlockedController::ViewData{1}}); });
  OverLevel(gallery, "UITimedlevels", [](Driver&) {
    Open(SMUINameConst::UIWin_TimeLimitLevelHint, {UITimedlevelsController::ViewData{EGameDifficulty::Difficult, 90}});
  });
  // The difficult level's banner closes by itself once its opening has played (1.6 s): the picture is taken after
  // the gallery's settling second, while it still shows.
  gallery.AddAlone("screw-UILevelPreparation", [](Driver& game) {
    ModeOf(GameMode::Screw).Enter();
    game.Wait(1);
    Open(SMUINameConst::UIWin_DifficultHint);
  });
  OverLevel(gallery, "UIPopItemUnlock",
            [](Driver&) { Open(SMUINameConst::UIPop_UnlockItem, {UIPopItemUnlockController::ViewData{602}}); });
  OverLevel(gallery, "UIPopItempurchases",
            [](Driver&) { Open(SMUINameConst::UIPop_BuyItem, {UIPopItempurchasesController::ViewData{601}}); });
  // The currency strip's entries, as the purchase popup lays them out.
  OverLevel(gallery, "UIItem_Resource",
            [](Driver&) { Open(SMUINameConst::UIPop_BuyItem, {UIPopItempurchasesController::ViewData{602}}); });
  for (const auto& [name, reason] :
       {std::pair{"holes", EGameFailReason::EmptyHoleIsFull}, std::pair{"time", EGameFailReason::TimeOut},
        std::pair{"bomb", EGameFailReason::Boom}, std::pair{"ice", EGameFailReason::AllFreeze},
        std::pair{"switch", EGameFailReason::AllLockSwitch}}) {
    OverLevel(gallery, std::string("UIGameFail-") + name, [reason](Driver&) {
      Open(SMUINameConst::UIWin_GameFail, {UIGameFailController::ViewData{.failReason = reason}});
    });
  }
  // The wallet holds no more coins than this: its amount must still stand clear of its "+".
  OverLevel(gallery, "UIGameFail-rich", [](Driver&) {
    UserData::Instance().SetRes(ResourceId::SMCoin, std::numeric_limits<int>::max(), {});
    Open(SMUINameConst::UIWin_GameFail,
         {UIGameFailController::ViewData{.failReason = EGameFailReason::EmptyHoleIsFull}});
  });
  // From its level on, the revive gift lies between the reason and the buttons.
  gallery.AddAlone("screw-UIGameFail-gift", [](Driver& game) {
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(15);
    ModeOf(GameMode::Screw).Enter();
    game.Wait(1);
    Open(SMUINameConst::UIWin_GameFail,
         {UIGameFailController::ViewData{.failReason = EGameFailReason::EmptyHoleIsFull}});
    game.Wait(1);
  });
  OverLevel(gallery, "UIGameVictory", [](Driver&) { Open(SMUINameConst::UIWin_GameVictory); });
  OverLevel(gallery, "UIQuitGame", [](Driver&) { Open(SMUINameConst::UIPop_GameQuit); });
  gallery.AddAlone("screw-UIBuyEnergy", [](Driver& game) {
    ScrewScripts::EnergyModel::Instance().SetEnergy(2);
    Open(SMUINameConst::UIBuyEnergy);
    game.Wait(1);
  });
  gallery.AddAlone("screw-UIShopMain", [](Driver& game) {
    ScrewScripts::UIShopMainController::OpenShopUI(false, "lobby");
    game.Wait(1.5);
  });
  gallery.AddAlone("screw-UIShopMain-more", [](Driver& game) {
    ScrewScripts::UIShopMainController::OpenShopUI(false, "lobby");
    game.WaitFor("ButtonShowMore");
    // Up the list from near the screen's foot, whatever the screen's size.
    const Vec2 screen = Screen::Size();
    for (int drag = 0; drag < 6 && !game.CanTap("ButtonShowMore"); ++drag)
      game.Drag(screen * Vec2(0.5f, 0.8f), screen * Vec2(0.5f, 0.3f));
    game.Wait(0.5);
    game.Tap("ButtonShowMore");
    game.Wait(2);
  });
  gallery.AddAlone("screw-UIIceBreakingPack", [](Driver& game) {
    Open(SMUINameConst::UINewcomerGift, {UIIceBreakingPackController::ViewData{1222}});
    game.Wait(1);
  });
  gallery.AddAlone("screw-UIPopupNoMoney", [](Driver& game) {
    ScrewScripts::UIPopupNoMoneyController::ShowUI();
    game.Wait(1);
  });
  gallery.AddAlone("screw-UISkipAds", [](Driver& game) {
    Open(SMUINameConst::UISKIPADS, ScrewScripts::UISkipAdsController::GetOpenParams());
    game.Wait(1);
  });
  // The screw home with its remove-ads entrance, and both columns as full as they get: seven entries each.
  gallery.Add("screw-Home", [](Driver& game) {
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(24);
    UIHomeMainController& home = *UIHomeMainController::mainController;
    home.SwitchUI(UIType::SMHome, true);
    game.Wait(1);
  });
  gallery.Add("screw-Home-full", [](Driver& game) {
    constexpr auto kInlets = "ScrewExport/ScrewMatch/Prefabs/UI/Inlet/";
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(24);
    UIHomeMainController& home = *UIHomeMainController::mainController;
    home.SwitchUI(UIType::SMHome, true);
    const Ref<Node> screwHome = home.Child(LobbyPaths::kScrewHome);
    for (const char* side : {"Left", "Right"}) {
      const Ref<Node> column = screwHome->Child(std::string(side) + "ContentPar/" + side + "Content");
      for (const auto& child : column->Children()) child->Destroy();
      for (int i = 0; i < 7; ++i) {
        const char* inlet = i % 3 == 0 ? "UIAdsInlet" : i % 3 == 1 ? "UIMailInlet" : "UIDailySignButton";
        const auto layout = ResourcesManager::Instance().LoadResource<Layout>(std::string(kInlets) + inlet);
        layout->Instantiate(column.Get())->Child("Root/Reddots")->SetActive(i == 1);
      }
    }
    game.Wait(1.5);
  });
  OverLevel(gallery, "UISettlementInterrupt", [](Driver&) {
    Open(SMUINameConst::UIPop_GameQuitConfirm, {UISettlementInterruptController::ViewData{.showQuitBtn = true}});
  });
  // The last level of the track, the largest: six layers of panels.
  gallery.AddAlone("screw-Level100", [](Driver& game) {
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(99);
    ModeOf(GameMode::Screw).Enter();
    game.Wait(1);
  });
  // Each obstacle on a level that teaches it, settled for a moment: ropes and chains hang between their screws. Ice
  // shows on a later level, past the new booster that its teaching level brings. Then two timed levels, the second a
  // difficult one.
  for (const auto& [level, name] : {std::pair{5, "Rope"}, std::pair{11, "Ice"}, std::pair{9, "Switch"},
                                    std::pair{12, "Bomb"}, std::pair{15, "Chain"}, std::pair{18, "Lock"},
                                    std::pair{21, "SwapRope"}, std::pair{45, "Timed"}, std::pair{66, "TimedHard"}}) {
    gallery.AddAlone(std::string("screw-") + name, [level](Driver& game) {
      StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level - 1);
      ModeOf(GameMode::Screw).Enter();
      // Past the introduction of the obstacle, to the board. A timed level's notice starts it with its Play. The
      // buttons are found by name, as their words are in the page's language.
      constexpr auto kContinue = "UIUnlocked/UIBtn_Continue", kPlay = "UITimedlevels/UIBtn_Play";
      const auto next = [&] { return game.CanTap(kContinue) ? kContinue : game.CanTap(kPlay) ? kPlay : ""; };
      for (int notice = 0; notice < 3 && game.StepUntil([&] { return *next() != 0; }, 1.5); ++notice) game.Tap(next());
      game.Wait(2);
    });
  }
  // A finger on the board where the level's camera shows that point.
  const auto tapBoard = [](Driver& game, Vec3 world) {
    const Vec3 screen = ScrewMatchGameManager::Instance()->InGameData()->GameCamera()->WorldToScreenPoint(world);
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
  };
  const auto screwAt = [](int id) {
    return ScrewMatchGameManager::Instance()->InGameData()->screws.at(id)->HoldScrewItem()->OwnNode().Position();
  };
  // The hammer's fist has landed on a panel of level 2: it cracks from there and its chips fly.
  gallery.AddAlone("screw-Hammer", [tapBoard, screwAt](Driver& game) {
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(1);
    StorageManager::GetStorage<StorageScrewMatch>()->SetAddBrokenItemCount(2);
    ModeOf(GameMode::Screw).Enter();
    game.Wait(1);
    ScrewMatchGameManager::Instance()->InGameData()->ChangeItemPlayType(EItemPlayType::Broken, true);
    ScrewMatchData* level = ScrewMatchGameManager::Instance()->InGameData();
    std::vector<Ref<Node>> panels;
    for (const PanelItemData* panel : level->panels) panels.emplace_back(&panel->HoldPanelItem()->OwnNode());
    tapBoard(game, screwAt(4));
    game.StepUntil(
        [&] {
          return std::ranges::any_of(panels, [](const Ref<Node>& panel) {
            const Ref<Node> picture = panel ? panel->Find("Body/Picture") : Ref<Node>();
            return picture && picture->Get<SpriteRenderer>()->SharedMaterial()->GetFloat("_ShowBreakTex") == 1;
          });
        },
        1);
    game.Wait(0.05);
    // Held there, as the chips fly.
    Time::SetTimeScale(0);
  });
  // Level 1's green box, full: its lid has dropped on and latched. The mode's timers are held then, so that the box
  // waits there for the picture instead of sliding out.
  gallery.AddAlone("screw-BoxClosed", [tapBoard, screwAt](Driver& game) {
    ModeOf(GameMode::Screw).Enter();
    game.Wait(1);
    ScrewMatchData* level = ScrewMatchGameManager::Instance()->InGameData();
    const Ref<Node> lid = level->screwBoxes[0]->HoldScrewBoxItem()->OwnNode().Find("Root/kong/Cap");
    for (const int id : {1, 3, 5}) {
      tapBoard(game, screwAt(id));
      if (id != 5) game.Wait(0.8);
    }
    game.StepUntil([&] { return lid->ActiveSelf(); }, 1);
    game.Wait(0.25);
    GameGlobal::Timer()->PauseAll();
  });
  // Level 18's first key halfway to its lock, in front of the panels of every layer.
  gallery.AddAlone("screw-KeyFlight", [tapBoard, screwAt](Driver& game) {
    constexpr float kHalfway = 0.6f;
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(17);
    ModeOf(GameMode::Screw).Enter();
    constexpr auto kContinue = "UIUnlocked/UIBtn_Continue", kPlay = "UITimedlevels/UIBtn_Play";
    const auto next = [&] { return game.CanTap(kContinue) ? kContinue : game.CanTap(kPlay) ? kPlay : ""; };
    for (int notice = 0; notice < 3 && game.StepUntil([&] { return *next() != 0; }, 1.5); ++notice) game.Tap(next());
    game.Wait(2);
    ScrewMatchData* level = ScrewMatchGameManager::Instance()->InGameData();
    for (const auto& [id, screw] : level->screws) {
      if (!screw->GetAdditionPlay(EAdditionalPlayType::LockKey) || !screw->IsUncovered()) continue;
      tapBoard(game, screwAt(id));
      game.Wait(kHalfway);
      // Held there, in flight.
      Time::SetTimeScale(0);
      return;
    }
  });
  // The hole booster's drill at work beside the buffer row.
  gallery.AddAlone("screw-Drill", [](Driver& game) {
    ModeOf(GameMode::Screw).Enter();
    game.Wait(0.5);
    ScrewScripts::ScrewMatchGameManager::Instance()->AddEmptyHole(1, true);
    game.Wait(0.3);
  });
}

}  // namespace velmora

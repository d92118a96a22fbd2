/*
 * Times the first frame of fifteen windows of the screw mode, with one benchmark argument for each
 * row of a table. A row carries a label, the window's path and a closure that opens it. Each run
 * resets the engine, starts a game with the server off, enters the screw mode if the row asks for
 * it, and hands path and closure to BenchWindow for the timing.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "app/modes.h"
#include "app/ports.h"
#include "bench/window_bench.h"
#include "drive/driver.h"
#include "engine/scene/engine.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/screens/level/booster_popups.h"
#include "modes/screw/screens/level/level_notices.h"
#include "modes/screw/screens/level/quit_windows.h"
#include "modes/screw/screens/level/ui_game_fail.h"
#include "modes/screw/screens/shop/screw_offer_windows.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

struct ScrewWindow {
  const char* name;
  // Handed to BenchWindow beside `open`, which does not reveal its window, so both must mean the
  // same one.
  std::string path;
  std::function<void()> open;
  // Opened over the first screw level, as the player meets it.
  bool overLevel = true;
};

// Nothing opens while the table is built: the closure keeps its own copies of path and arguments,
// since it outlives the parameters, and calls OpenWindow each time it is run.
std::function<void()> Opening(std::string path, Args args = {}) {
  return [path, args] { UIManager::Instance().OpenWindow(path, args); };
}

// Built once, at the first call, and shared by later runs, so the argument values held in the rows
// are those of that moment.
const std::vector<ScrewWindow>& Windows() {
  static const std::vector<ScrewWindow> windows{
      {"HUD", SMUINameConst::UIWin_Game, Opening(SMUINameConst::UIWin_Game)},
      {"Victory", SMUINameConst::UIWin_GameVictory, Opening(SMUINameConst::UIWin_GameVictory)},
      {"Fail", SMUINameConst::UIWin_GameFail,
       Opening(SMUINameConst::UIWin_GameFail,
               {UIGameFailController::ViewData{.failReason = EGameFailReason::EmptyHoleIsFull}})},
      {"BoosterPurchase", SMUINameConst::UIPop_BuyItem,
       Opening(SMUINameConst::UIPop_BuyItem, {UIPopItempurchasesController::ViewData{601}})},
      {"BoosterUnlock", SMUINameConst::UIPop_UnlockItem,
       Opening(SMUINameConst::UIPop_UnlockItem, {UIPopItemUnlockController::ViewData{602}})},
      {"ObstacleIntroduction", SMUINameConst::UIWin_UnlockAdditionPlay,
       Opening(SMUINameConst::UIWin_UnlockAdditionPlay, {UIUnlockedController::ViewData{1}})},
      {"TimedNotice", SMUINameConst::UIWin_TimeLimitLevelHint,
       Opening(SMUINameConst::UIWin_TimeLimitLevelHint,
               {UITimedlevelsController::ViewData{EGameDifficulty::Difficult, 90}})},
      {"DifficultNotice", SMUINameConst::UIWin_DifficultHint, Opening(SMUINameConst::UIWin_DifficultHint)},
      {"Quit", SMUINameConst::UIPop_GameQuit, Opening(SMUINameConst::UIPop_GameQuit)},
      {"Settlement", SMUINameConst::UIPop_GameQuitConfirm,
       Opening(SMUINameConst::UIPop_GameQuitConfirm, {UISettlementInterruptController::ViewData{.showQuitBtn = true}})},
      {"Energy", SMUINameConst::UIBuyEnergy, Opening(SMUINameConst::UIBuyEnergy), false},
      {"Shop", SMUINameConst::UIShop, [] { ScrewScripts::UIShopMainController::OpenShopUI(false, "lobby"); }, false},
      {"NewcomerPack", SMUINameConst::UINewcomerGift,
       Opening(SMUINameConst::UINewcomerGift, {UIIceBreakingPackController::ViewData{1222}}), false},
      {"NoMoney", SMUINameConst::UIPopupNoMoney, Opening(SMUINameConst::UIPopupNoMoney), false},
      {"RemoveAds", SMUINameConst::UISKIPADS,
       Opening(SMUINameConst::UISKIPADS, ScrewScripts::UISkipAdsController::GetOpenParams()), false},
  };
  return windows;
}

// From the call to the end of the first frame of the window, made anew from its layout, whose bundle a first opening
// has loaded; each is destroyed again between the timings. The budget is 4 ms.
void OpenScrewWindow(benchmark::State& state) {
  const ScrewWindow& window = Windows().at(static_cast<size_t>(state.range(0)));
  state.SetLabel(window.name);
  Engine::Instance().Reset();
  {
    // The inner block destroys the driver before the last reset of the engine.
    Driver game{{.server = false}};
    game.StartInterface();
    EnergyModel::Instance().SetEnergy(2);
    if (window.overLevel) {
      // Rows 0 to 9 come here; 10 to 14, from Energy on, open without a level beneath them.
      ModeOf(GameMode::Screw).Enter();
      game.Wait(1);
    }
    BenchWindow{window.path, window.open}.TimeOpening(state);
  }
  Engine::Instance().Reset();
}
// Both ends are included, so 0 to 14 covers the 15 rows. A row added to the table needs a higher
// end here; with a row removed and the end left, at() throws.
BENCHMARK(OpenScrewWindow)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

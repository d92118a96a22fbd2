#include <benchmark/benchmark.h>

#include <string>

#include "bench/sand_dig_frames.h"
#include "drive/driver.h"
#include "drive/screw_offers.h"
#include "engine/scene/engine.h"
#include "liveops/sandytreasure/sand_views.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "storage/records/activities/streak_records.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

namespace SMActivitySandyTreasureManager = ScrewScripts::SMActivitySandyTreasureManager;

// The screw treasure at the screw home, joined, on its last, 8 × 8 layer with nothing of it dug.
SandTreasureActivity& OnTheLastLayer(Driver& game) {
  game.EnterLobby();
  ListScrewOffers(game);
  SandTreasureActivity& treasure = SMActivitySandyTreasureManager::Instance();
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  record.SetIsOpenActivityJoinUI(true);
  record.SetGuideIsComplete(true);
  record.SetShovelNum(9999);
  record.SetCurProgerss(4);
  treasure.Rules().ClearCurProgressInfo();
  treasure.Rules().InitModel();
  // A benchmark runs several games in one process: the window is made known to this one's window manager.
  UIManager::Instance().AddWindowMeta(SMUINameConst::SandyTreasureMain);
  return treasure;
}

void Close() {
  UIManager::Instance().CloseWindow(SMUINameConst::SandyTreasureMain);
  Engine::Instance().Step();
  Engine::Instance().Step();
}

// From the call to the end of the first frame of the window on its last layer. The budget is OpenPopup's 4 ms.
void OpenScrewSandTreasureOnTheLastLayer(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    OnTheLastLayer(game);
    UIManager::Instance().OpenWindow(SMUINameConst::SandyTreasureMain);
    game.Wait(1);
    Close();
    for (auto _ : state) {
      UIManager::Instance().OpenWindow(SMUINameConst::SandyTreasureMain);
      Engine::Instance().Step();
      state.PauseTiming();
      Close();
      state.ResumeTiming();
    }
  }
  Engine::Instance().Reset();
}
BENCHMARK(OpenScrewSandTreasureOnTheLastLayer)->Unit(benchmark::kMillisecond);

// A frame of the 8 × 8 board while the player digs. The budget is 1 ms and 30 draw calls.
void ScrewSandTreasureDigFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    SandTreasureActivity& treasure = OnTheLastLayer(game);
    const Ref<UIWindow> window = UIManager::Instance().OpenWindow(SMUINameConst::SandyTreasureMain);
    game.Wait(1.5);
    const Ref<P_SandyTreasureBase> board =
        window->Find("Root/e_Play/e_SandyPar/p_SandyTreasure1")->Require<P_SandyTreasureBase>();
    DigFrames(state, treasure, *board);
  }
  Engine::Instance().Reset();
}
BENCHMARK(ScrewSandTreasureDigFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

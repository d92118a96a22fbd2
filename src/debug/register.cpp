#include "debug/register.h"

#include "app/hubs.h"
#include "app/ports.h"
#include "debug/debug_panel.h"
#include "debug/debug_tools.h"
#include "debug/tile_debug_tools.h"
#include "game/tile/dealing/match3_map_strategy.h"

namespace velmora {
namespace {

struct DebugConsole : DebugConsolePort {
  void Start(Node& app) override { DebugTools::Start(app); }
};

struct TileTools : TileDebugToolsPort {
  bool AlwaysSimple() const override {
    const auto tools = TileDebugTools::Instance();
    return tools && tools->AlwaysSimple;
  }
  void ActiveOrHideBtn(bool show) override {
    if (const auto tools = TileDebugTools::Instance()) tools->ActiveOrHideBtn(show);
  }
};

void StartTools(Node& overlay) {
  overlay.Add<DebugPanel>();
  // At a first start the loading view shows before the overlay can be made: the tools listen from their start.
  overlay.Child("Overlays/TileTools")->Add<TileDebugTools>()->AddEventShowLevelInfos();
}

}  // namespace

void RegisterDebug() {
  debugConsole.Emplace<DebugConsole>();
  tileDebugTools.Emplace<TileTools>();
  loadingViewSteps.Fill("TileDebugTools", [] {
    if (const auto tools = TileDebugTools::Instance()) tools->AddEventShowLevelInfos();
  });
  DebugTools::WhenStarted(StartTools);
}

}  // namespace velmora

#include "debug/register.h"

#include "app/hubs.h"
#include "app/ports.h"
#include "debug/debug_panel.h"
#include "debug/debug_tools.h"
#include "debug/debug_windows.h"
#include "debug/error_capture.h"
#include "debug/info_overlays.h"
#include "debug/method_bar.h"
#include "debug/push_pack_log.h"
#include "debug/screw/screw_debug_windows.h"
#include "debug/test_behaviours.h"
#include "debug/tile_debug_tools.h"
#include "game/tile/dealing/match3_map_strategy.h"
#include "shop/core/ports.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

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

struct OfferLog : OfferLogPort {
  static constexpr bool kEverySecond = true;
  void NewerPackShown() override { Show(SmartAIType::WhenNewerPack); }
  void EnergyWindowShown() override { Show(SmartAIType::WhenEnergy); }

  static void Show(SmartAIType type) {
    if (const auto log = SmartAILogInfo::Instance()) log->ShowInfoEvent(type, kEverySecond);
  }
};

// The window manager is made anew with each start of the game: the tools' windows are made known to it at each start
// of the tools.
void KnowWindows() {
  UIManager& windows = UIManager::Instance();
  windows.AddWindowMeta(DebugTmpPanelController::AssetPath, UIWindowLayer::Tips, UIWindowType::PopupTip);
  windows.AddWindowMeta(UICameraDebugController::kPath, UIWindowLayer::Tips);
  windows.AddWindowMeta(UIDebugPanelController::kPath, UIWindowLayer::Tips);
}

void StartTools(Node& overlay) {
  KnowWindows();
  overlay.Add<DebugPanel>();
  const Ref<Node> overlays = overlay.Child("Overlays");

  const Ref<Node> errors = overlays->Child("Errors");
  errors->Add<ErrorDisplay>()->listener = overlay.Add<ErrorListener>();
  overlays->Child("Fps")->Add<ShowFPS>();
  overlays->Child("Fps/FpsButton")->Add<FpsButtonController>();
  overlays->Child("Network")->Add<ShowNetwork>();
  // The windows that only a tester's build opens stand where the plates do: the text and command windows, the screw
  // debug window and the calendar. The camera's keys lie along the bottom.
  for (const char* plate : {"Fps", "Network"}) {
    overlays->Child(plate)->Add<GivesWayToTesterWindows>()->windows = {
        DebugTmpPanelController::AssetPath, UIDebugPanelController::kPath, SMUINameConst::UITMatchDebugUI,
        UINameConst::UIDailyChallenge};
  }
  overlays->Child("MethodBar")->Add<DebugToUI>();
  const Ref<Node> offers = overlays->Child("PushPackLog");
  offers->Add<SmartAILogInfo>();
  offers->Add<DraggableImg>();

  // At a first start the loading view shows before the overlay can be made: the tools listen from their start.
  const Ref<TileDebugTools> tiles = overlays->Child("TileTools")->Add<TileDebugTools>();
  tiles->AddEventShowLevelInfos();
  tiles->debugDisplays = {overlays->Child("Fps"), overlays->Child("Network"), errors, offers};
}

}  // namespace

void RegisterDebug() {
  RegisterComponents<DebugTmpPanelController, UICameraDebugController, UIDebugPanelController, ArrayOutOfBoundsExample,
                     Test::RandomTest>();
  debugConsole.Emplace<DebugConsole>();
  tileDebugTools.Emplace<TileTools>();
  offerLog.Emplace<OfferLog>();
  loadingViewSteps.Fill("TileDebugTools", [] {
    if (const auto tools = TileDebugTools::Instance()) tools->AddEventShowLevelInfos();
  });
  DebugTools::WhenStarted(StartTools);
  ScrewScripts::RegisterScrewDebugPanel();
  DebugTools::WhenStarted([](Node& overlay) { overlay.Add<ScrewScripts::ScrewDebugButtons>(); });
}

}  // namespace velmora

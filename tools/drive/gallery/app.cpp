#include "app/guide/guide_sub_system.h"
#include "app/loading/loading_controller.h"
#include "drive/gallery/exhibits.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void AddAppExhibits(Gallery& gallery) {
  gallery.AddAlone("app-UILoading", [](Driver&) { LoadingController::ShowLoading(); });
  gallery.AddAlone("app-NetworkError", [](Driver&) { LoadingController::ShowLoading().TipNetworkError(); });
  gallery.AddAlone("app-UILogin", [](Driver&) {
    // Left running, it would go on into the game.
    const Ref<UIWindow> login = UIManager::Instance().OpenWindow(UINameConst::UILogin);
    login->CancelCalls();
  });
  gallery.AddAlone("app-UIPopupWelcome",
                   [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome); });
  gallery.AddAlone("app-UIGuidePortrait", [](Driver& game) {
    UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome);
    GuideSubSystem::Instance().RegisterTarget(GuideTargetType::TileLevelBtn, game.WaitFor("ButtonPlay"));
    GuideSubSystem::Instance().Trigger(GuideTrigger::TileLevelBtn);
    game.WaitFor("UIGuideNPC");
  });
}

}  // namespace velmora

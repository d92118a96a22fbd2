#include "app/guide/guide_sub_system.h"
#include "app/guide/outside/guide_mask.h"
#include "app/loading/loading_controller.h"
#include "app/scenes/scene_fsm.h"
#include "drive/gallery/exhibits.h"
#include "drive/tile_play.h"
#include "engine/assets/assets.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "game/tile/progress/level_group_system.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

template <class Widget>
Ref<Widget> MakeWidget(const std::string& name) {
  const auto layout = Assets::Find<Layout>("ZoderurAzedozo/RcSystem/Guide/Prefabs/" + name);
  return layout->Instantiate(UIRoot::Instance().mRoot)->Add<Widget>();
}

void ForgetGuides() { StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Clear(); }

void ShowOutsideGuide(Driver& game) {
  using namespace OutsideGuide;
  UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome);
  game.Wait(0.5);
  const std::vector targets = {game.WaitFor("Miso"), game.WaitFor("ButtonPlay")};
  GuideStep step;
  step.HoleType = {0, 1};
  step.Radius = {1.4f, 1};
  MakeWidget<GuideMask>("GuideMask")->ChangeTarget(targets, step);
  MakeWidget<GuideArrow>("GuideArrow")->PointTo(targets[0], {0, 160}, GuideArrowType::Down, 0);
  MakeWidget<GuideArrow>("GuideArrow")->PointTo(targets[1], {90, 0}, GuideArrowType::FingerRightDown, 0);
  // Above the window, clear of what it says and of the button it points to, on any screen.
  constexpr float kBubbleHalfHeight = 130, kAboveWindow = 470;
  const float top = UIRoot::Instance().mRoot->GetRect()->Size().y / 2 - kBubbleHalfHeight;
  MakeWidget<GuideNpcSay>("GuideNpcSay")
      ->NpcSay("UI_guide_play", {0, std::min(kAboveWindow, top)}, 0, DialogType::Left, NpcPos::Left);
  MakeWidget<GuideTip>("GuideTip")->Show();
}

}  // namespace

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
  // As a newcomer sees it, on the lobby's way into the first level.
  gallery.Add("app-UIGuidePortrait", [](Driver& game) {
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_60");
    GuideSubSystem::Instance().Trigger(GuideTrigger::TileLevelBtn);
    game.WaitFor("UIGuideNPC");
  });
  for (const int level : {3, 6, 30}) {
    gallery.Add(fmt::format("app-Lesson{}", level), [level](Driver& game) {
      ForgetGuides();
      LevelGroupSystem::Instance().DebugJumpLevel(level);
      SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
      game.WaitFor("UIGuideNPC");
    });
  }
  gallery.Add("app-ReviveLesson", [](Driver& game) {
    EnterLevel(game, 12);
    ForgetGuides();
    LoseLevel(game);
    game.WaitFor("UIGuideNPC");
  });
  gallery.AddAlone("app-OutsideGuide", &ShowOutsideGuide);
  // Clear on purpose: it only holds touches off the lobby while the screw mode's rewards land.
  gallery.Add("app-UIRaycastMask", [](Driver&) { UIManager::Instance().OpenWindow(SMUINameConst::UIRaycastMask); });
}

}  // namespace velmora

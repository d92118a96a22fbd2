#include "app/guide/guide_sub_system.h"
#include "app/guide/outside/guide_mask.h"
#include "app/loading/loading_controller.h"
#include "app/loading/store_unusable_window.h"
#include "app/scenes/home_states.h"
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

// Over the lobby, where such a guide leads: the room in the middle leaves its words room on any screen.
void ShowOutsideGuide(Driver& game) {
  using namespace OutsideGuide;
  const std::vector targets = {game.WaitFor("MainGroup/Play"), game.WaitFor("MainGroup/Decration")};
  GuideStep step;
  step.HoleType = {1, 0};
  step.Radius = {1, 1.2f};
  MakeWidget<GuideMask>("GuideMask")->ChangeTarget(targets, step);
  MakeWidget<GuideArrow>("GuideArrow")->PointTo(targets[0], {0, 130}, GuideArrowType::Down, 0);
  MakeWidget<GuideArrow>("GuideArrow")->PointTo(targets[1], {-35, -75}, GuideArrowType::FingerRightDown, 0);
  // The cat stands by the bubble's tail, where it says its words, and not on the buttons at the bottom.
  constexpr Vec2 kBubble{40, 250}, kBesideTheTail{-230, -190};
  const auto say = MakeWidget<GuideNpcSay>("GuideNpcSay");
  say->NpcSay("UI_guide_play", kBubble, 0, DialogType::Left, NpcPos::Left);
  const Vec2 standing(say->Child("CharacterGroup")->ChildAt(0)->LocalPosition());
  say->NpcSay("UI_guide_play", kBubble, 0, DialogType::Left, NpcPos::Left, kBubble + kBesideTheTail - standing);
  MakeWidget<GuideTip>("GuideTip")->Show();
}

}  // namespace

void AddAppExhibits(Gallery& gallery) {
  gallery.AddAlone("app-UILoading", [](Driver&) { LoadingController::ShowLoading(); });
  gallery.Add("app-LostSave-afresh", [](Driver&) { OpenLostSaveNotice(LostSaveNews::StartedAfresh); });
  gallery.Add("app-LostSave-restored",
              [](Driver&) { OpenLostSaveNotice(LostSaveNews::RestoredFromServer, KeptSave{23, 1798888888000}); });
  gallery.Add("app-LostSave-previous",
              [](Driver&) { OpenLostSaveNotice(LostSaveNews::PreviousTaken, KeptSave{123, 1798888888000}); });
  gallery.Add("app-LostSave-offered", [](Driver&) { OpenLostSaveNotice(LostSaveNews::OnlineCopyOffered); });
  gallery.Add("app-LostSave-none-online", [](Driver&) { OpenLostSaveNotice(LostSaveNews::NoOnlineCopy); });
  gallery.Add("app-QuitPrompt", [](Driver& game) { game.Back(); });
  gallery.AddAlone("app-NetworkError", [](Driver&) { LoadingController::ShowLoading().TipNetworkError(); });
  for (const auto& [name, failure] :
       {std::pair{"connection", LoadingController::Failure::Connection},
        std::pair{"space", LoadingController::Failure::Space}, std::pair{"files", LoadingController::Failure::Files}}) {
    gallery.AddAlone(fmt::format("app-LoadingStopped-{}", name),
                     [failure](Driver&) { LoadingController::ShowLoading().SayFailed(failure); });
  }
  gallery.AddAlone("app-StoreUnusable", [](Driver&) {
    StoreUnusableWindow::Show({Preferences::Unusable::NoPermission, "/home/player/.local/share/velmora", ""}, {});
  });
  gallery.AddAlone("app-StoreUnusable-in-use",
                   [](Driver&) { StoreUnusableWindow::ShowFolderInUse("/home/player/.local/share/velmora", {}); });
  gallery.AddAlone("app-StoreUnusable-file", [](Driver&) {
    StoreUnusableWindow::Show({Preferences::Unusable::FileNoPermission, "/home/player/.local/share/velmora", "",
                               "/home/player/.local/share/velmora/preferences.db-shm"},
                              {});
  });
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
  // A new game's first lesson, which points at the tabs under the level button.
  gallery.Add("app-UIGuidePortrait-games", [](Driver& game) {
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_57");
    GuideSubSystem::Instance().Trigger(GuideTrigger::ThreeHomeBtn);
    game.WaitFor("UIGuideNPC");
  });
  // A new game's way into the care game, from the button at the home's foot.
  gallery.Add("app-UIGuidePortrait-care", [](Driver& game) {
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_48");
    GuideSubSystem::Instance().Trigger(GuideTrigger::AsmrEnter);
    game.WaitFor("UIGuideNPC");
  });
  for (const int level : {3, 6, 30}) {
    gallery.Add(fmt::format("app-Lesson{}", level), [level](Driver& game) {
      ForgetGuides();
      LevelGroupSystem::Instance().SetProgressTo(level);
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
  gallery.Add("app-OutsideGuide", &ShowOutsideGuide);
  // Clear on purpose: it only holds touches off the lobby while the screw mode's rewards land.
  gallery.Add("app-UIRaycastMask", [](Driver&) { UIManager::Instance().OpenWindow(SMUINameConst::UIRaycastMask); });
}

}  // namespace velmora

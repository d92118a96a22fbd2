/*
 * Connects the care mode to the program through ports: RegisterAsmr registers the components and
 * the mode, fills the ports and files the action factories by name. The structs before it are thin
 * adapters that hold no state of their own and pass calls on to Model, the running level or a
 * window. Control runs both ways: the program drives Asmr, which drives Model, and Model comes
 * back through asmrPlay to build a level, end it or open the loading window. That port is inert
 * until it is filled, so registration has to come before the mode is entered.
 */
#include "modes/asmr/register.h"

#include "app/modes.h"
#include "assets/dynamic/dynamic_download_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/render/rendering.h"
#include "engine/scene/component_class.h"
#include "framework/core/coroutine_manager.h"
#include "modes/asmr/actions/action_kinds.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/model/ports.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/runtime/level_behaviours.h"
#include "modes/asmr/runtime/level_windows_port.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "modes/asmr/screens/ui_level_controller.h"
#include "modes/asmr/screens/ui_loading.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

using namespace ASMR;

// The care mode's face: a level from its entry to its exit, and the mode's button in the lobby.
struct Asmr : ModePort {
  // Preloads the video and creates the level, in place of any that is left over.
  void Enter(const Arg& levelConfig) override {
    Model& model = Model::Instance();
    // Done before the row is checked, so a call with an unusable argument still leaves no old
    // level running.
    model.DestoryASMRLevel();
    const auto row = levelConfig.TryGet<RowPtr<ASMR::Level>>();
    // Two tests, because the argument may hold another type and a row of the right type may itself
    // be null.
    if (!row || !*row) return;
    // Started but not waited for: the level is created while videos are still being written out.
    // GetVideoURL writes a file itself if one is asked for sooner.
    CoroutineManager::Run(model.PreLoadVideo(*row));
    model.CreateASMRLevel(*row, 1);
    // Cleared on entry so that HasLeft() doesn't report the end of an earlier visit.
    model.LeaveAsmr = false;
  }
  void Update() override {
    if (ASMRLevel* level = Model::Instance().RunningLevel()) level->Update();
  }
  // Collects the reward of an open success window first.
  void Leave() override {
    if (const Ref<UIGameSuccessController> window = UIGameSuccessController::GetWindow())
      window->QuicklyGetRewardAndClose();
    Model::Instance().DestoryASMRLevel();
  }
  bool HasLeft() const override { return Model::Instance().LeaveAsmr; }
  void CloseLoading() override { UILoading::Close(); }
  void PlayMusic(std::string_view name) override { Model::Instance().PlayMusic(name); }

  // The lobby's mode button wears the character.
  void AddLobbyFigure(Node& figure) override { figure.GetOrAdd<AsmrGril>(); }
  void RefreshLobbyFigure(Node& figure) override {
    Model& model = Model::Instance();
    // Comes before the id is read, so a level that has just opened is already among the records
    // that choose the figure's state.
    model.PreCreateLevelStorage();
    figure.GetOrAdd<AsmrGril>()->ShowSpineGirlState(model.GetCurrentUnlockLevelId());
  }
  // Not a pure question: IsTabReminder may add level records while it answers.
  bool NeedsLobbyReminder() const override { return Model::Instance().IsTabReminder(); }
};

// The level and the loading window, for the model.
struct Play : AsmrPlayPort {
  std::shared_ptr<ASMRLevel> MakeLevel(RowPtr<Level> row, int mapId) override {
    auto level = std::make_shared<ASMRLevel>(std::move(row), mapId);
    // IsRunnable is asked of the built level, so one that fails has to be released here. The null
    // then makes CreateASMRLevel tell the player and open the way home.
    if (level->IsRunnable()) return level;
    level->Release();
    return nullptr;
  }
  void EndLevel(ASMRLevel& level) override {
    // The context is borrowed from the level, so the exit event is put together before Release().
    const ASMRLevelContext& context = level.LevelContext();
    GameBIManager::Instance().SendGameEvent(
        GameEventType::GameEventAsmrExitLevel, std::to_string(context.LevelConfig().Id),
        std::to_string(context.GetCurrentCompltete()), context.IsFinishedAllStep() ? "" : "Foce Exit");
    level.Release();
  }
  void OpenEntering(RowPtr<Level> row) override {
    UILoading::Open(UILoading::LoadingType::Enter, [] {}, std::move(row));
  }
  void OpenLeaving() override {
    UILoading::Open(UILoading::LoadingType::Leave, [] {});
  }
};

// The level's HUD and its ending, for the running level.
struct LevelWindows : AsmrLevelWindowsPort {
  void OpenHud(ASMRLevel& level) override { UILevelController::Open(level); }
  void GoToNextStep(int index, int complete) override {
    // With no HUD open the call is simply dropped, and the same holds for the other HUD calls
    // below, so the level needn't track the window.
    if (const Ref<UILevelController> hud = UILevelController::GetWindow()) hud->GoToNextStep(index, complete);
  }
  void SetFinishLevel() override {
    if (const Ref<UILevelController> hud = UILevelController::GetWindow()) hud->SetFinishLevel();
  }
  void ShowProgressBar(bool show) override {
    if (const Ref<UILevelController> hud = UILevelController::GetWindow()) {
      hud->ShowProgressBar(show);
      // Reset on hiding as well as on showing, so the bar doesn't come back with the last
      // progress.
      hud->OnProgressChanged(0);
    }
  }
  void ShowPinchHint(bool show) override {
    if (const Ref<UILevelController> hud = UILevelController::GetWindow()) hud->ShowPinchHint(show);
  }
  void OnProgressChanged(float value) override {
    if (const Ref<UILevelController> hud = UILevelController::GetWindow()) hud->OnProgressChanged(value);
  }
  float OpenEnding() override {
    if (const Ref<UILevelController> hud = UILevelController::GetWindow()) hud->LeaveTopRow();
    const Ref<UIASMRFinishController> window = UIASMRFinishController::Open();
    // Without the window there is no ending to wait for, so its length is 0.
    if (!window) return 0;
    // Its rays turn over the room's zoom, whose frames are drawn whole: their rows of their page take a plain copy
    // ahead, after the room's backdrop.
    if (const Ref<Node> rays = window->OwnNode().Find("Stars")) {
      if (const Ref<Image> image = rays->Get<Image>(); image && image->GetSprite())
        Rendering::EarnCopyOfSpriteAhead(*image->GetSprite());
    }
    Animator* animator = window->OwnNode().Get<Animator>().Get();
    // The two clips' lengths added together: 1.5 and 2 would give 3.5.
    return CommonUtils::GetAnimTime(animator, "01") + CommonUtils::GetAnimTime(animator, "02");
  }
  void CloseEnding() override { UIASMRFinishController::Close(); }
};

struct AsmrBundles : ModeBundlesPort {
  std::vector<std::string> GetBaseAssets() const override { return Model::GetBaseAssets(); }
  // The number is used as a ResLevelId, not as a row's Id, since it forms the folder name in the
  // bundle's path.
  std::vector<std::string> GetLevelAssets(int level) const override { return Model::GetLevelAssets(level); }
};

}  // namespace

void RegisterAsmr() {
  RegisterComponent<UILevelController>("UILevelController");
  RegisterComponent<UIGameSuccessController>("UIGameSuccessController");
  RegisterComponent<UIASMRFinishController>("UIASMRFinishController");
  RegisterComponent<UICreatureController>("UICreatureController");
  RegisterComponent<UILoading>("UILoading");
  RegisterComponent<UIMainController>("UIMainController");
  RegisterComponent<MainCell>("MainCell");
  RegisterComponent<LevelCell>("LevelCell");
  RegisterComponent<AsmrGril>("AsmrGril");
  RegisterComponent<ASMRCanmera>("ASMRCanmera");
  RegisterLevelBehaviours();
  RegisterMode<Asmr>(GameMode::Asmr);
  asmrBundles.Emplace<AsmrBundles>();
  // With the port's default, MakeLevel would return null and CreateASMRLevel would show its
  // load-failed message for every row.
  asmrPlay.Emplace<Play>();
  asmrLevelWindows.Emplace<LevelWindows>();
  actionKinds.Fill("Scripted", &ActionKinds::MakeScripted);
  actionKinds.Fill("Gesture", &ActionKinds::MakeGesture);
  actionKinds.Fill("ShowAndVideo", &ActionKinds::MakeShowAndVideo);
}

}  // namespace velmora

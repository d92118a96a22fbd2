#include "modes/asmr/register.h"

#include "app/modes.h"
#include "assets/downloads/dynamic_download_manager.h"
#include "engine/scene/component_class.h"
#include "framework/core/coroutine_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/runtime/level_behaviours.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "modes/asmr/screens/ui_level_controller.h"
#include "modes/asmr/screens/ui_loading.h"

namespace velmora {
namespace {

using namespace ASMR;

// The care mode's face: a level from its entry to its exit, and the mode's button in the lobby.
struct Asmr : ModePort {
  // Preloads the video and creates the level, in place of any that is left over.
  void Enter(const Arg& levelConfig) override {
    Model& model = Model::Instance();
    model.DestoryASMRLevel();
    const auto row = levelConfig.TryGet<RowPtr<ASMR::Level>>();
    if (!row || !*row) return;
    CoroutineManager::Run(model.PreLoadVideo(*row));
    model.CreateASMRLevel(*row, 1);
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
    model.PreCreateLevelStorage();
    figure.GetOrAdd<AsmrGril>()->ShowSpineGirlState(model.GetCurrentUnlockLevelId());
  }
  bool NeedsLobbyReminder() const override { return Model::Instance().IsTabReminder(); }
};

struct AsmrBundles : ModeBundlesPort {
  std::vector<std::string> GetBaseAssets() const override { return Model::GetBaseAssets(); }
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
}

}  // namespace velmora

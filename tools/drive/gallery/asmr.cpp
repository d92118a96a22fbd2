#include <fmt/format.h>

#include "drive/asmr_play.h"
#include "drive/gallery/exhibits.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "modes/asmr/screens/ui_loading.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ASMR;

StorageASMR& Profile() { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }

void OpenLobby(Driver& game) {
  UIManager::Instance().OpenWindow(UINameConst::UIASMRUICreature);
  game.Wait(1);
}

// Plays a level up to the step of that number, and waits a while in it.
void PlayUpTo(Driver& game, int step, int level = 1, double rest = 1) {
  if (level > 1) SetAsmrProgress(100, level - 1);
  Model::Instance().EnterAsmrGame(level);
  game.WaitUntil("the care level", [] { return Model::Instance().RunningLevel() != nullptr; });
  game.Wait(1.5);
  PlayRunningAsmrLevel(game, 60, step);
  game.Wait(rest);
}

}  // namespace

void AddAsmrExhibits(Gallery& gallery) {
  gallery.Add("asmr-UICreature-intro", [](Driver& game) {
    UIManager::Instance().OpenWindow(UINameConst::UIASMRUICreature);
    game.Wait(4);
  });
  // A newcomer's lesson, after the intro, that points at the Play button.
  gallery.Add("asmr-UICreature-lesson", [](Driver& game) {
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_49");
    UIManager::Instance().OpenWindow(UINameConst::UIASMRUICreature);
    PassAsmrIntro(game);
    game.WaitFor("UIGuideNPC");
    game.Wait(1);
  });
  gallery.Add("asmr-UICreature", [](Driver& game) {
    SetAsmrProgress(1, 0);
    OpenLobby(game);
  });
  gallery.Add("asmr-UICreature-locked", [](Driver& game) {
    SetAsmrProgress(5, 3);
    OpenLobby(game);
  });
  gallery.Add("asmr-UICreature-list", [](Driver& game) {
    SetAsmrProgress(40, 6);
    Model::Instance().AddLevelStorage(7)->SetEntered(true);
    OpenLobby(game);
    game.Tap("UICreature/RightButton");
    game.Wait(1);
  });
  // Levels 7-13 done: the list has scrolled down to 14.
  gallery.Add("asmr-UICreature-list-far", [](Driver& game) {
    SetAsmrProgress(200, 13);
    OpenLobby(game);
    game.Tap("UICreature/RightButton");
    game.Wait(1.5);
  });
  gallery.Add("asmr-UICreature-all-done", [](Driver& game) {
    SetAsmrProgress(200, 6);
    Profile().SetIsShowEndEffect(false);
    OpenLobby(game);
  });
  gallery.Add("asmr-UILevel", [](Driver& game) { PlayUpTo(game, 1); });
  // Half way through the rub, with its bar.
  gallery.Add("asmr-UILevel-rub", [](Driver& game) {
    PlayUpTo(game, 3);
    game.Wait(1);
    game.Rub({384, 860}, 60, 1, 0.5);
    game.Wait(0.3);
  });
  gallery.Add("asmr-UILevel-mirror", [](Driver& game) { PlayUpTo(game, 4); });
  // Each creature level's friend as it first shows, to be seen beside its picture in the list.
  const struct {
    const char* name;
    int level;
  } friends[] = {{"bunny", 2}, {"kitty", 3}, {"lamb", 4}, {"panda", 5}, {"fox", 6}};
  for (const auto& [name, level] : friends) {
    gallery.Add(fmt::format("asmr-UILevel-{}", name), [level](Driver& game) { PlayUpTo(game, 1, level); });
  }
  // The bunny's visit step by step: each step's work stays on it, up to its ending's copy of the scene.
  gallery.Add("asmr-UILevel-bunny-brushed", [](Driver& game) { PlayUpTo(game, 3, 2); });
  gallery.Add("asmr-UILevel-bunny-ending", [](Driver& game) {
    PlayUpTo(game, 5, 2, 0.5);
    game.WaitUntil("the end of the ending card", [] { return !UIASMRFinishController::GetWindow(); });
  });
  // The panda rubbed clean, at the pinch that follows.
  gallery.Add("asmr-UILevel-panda-rubbed", [](Driver& game) { PlayUpTo(game, 4, 5); });
  // The card that crowns a finished level before its result.
  gallery.Add("asmr-UIASMRFinish", [](Driver& game) {
    PlayUpTo(game, 1);
    UIASMRFinishController::Open();
    game.Wait(0.6);
  });
  gallery.Add("asmr-UIGameSuccess", [](Driver& game) {
    PlayAsmrLevel(game, 1);
    game.Wait(1);
  });
  // The way into a level changes the scene at once, so nothing in play shows the cover.
  gallery.Add("asmr-UILoading", [](Driver& game) {
    UIManagerForRcOnly::Instance().OpenWindow<UILoading>(UILoading::kPath);
    game.Wait(0.5);
  });
}

}  // namespace velmora

/*
 * Gives the golf duel its look, makes the shared window templates for its manager and registers
 * them by name.
 */
#include "liveops/golfvs/golf_windows.h"

#include "game/tile/progress/m3_game_helper.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/golfvs/golf_windows_impl.h"

namespace velmora {

// Because lossPair is set, a lost duel plays the pair figure, and lossGirl and lossBoy stay
// unused.
const DuelLook ActivityGolfVSManager::kLook{
    .battle = "idle",
    .start = "idle2",
    .winGirl = "idle3",
    .winBoy = "idle3",
    .lossGirl = "nanshengnvbai",
    .lossBoy = "nanshengnvbai",
    .lossPair = "nanshengnvbai",
    .play =
        [] {
          // Where the play check fails, no level is entered.
          if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
        },
};

// The template bodies live in the impl header, so files that see just golf_windows.h rely on these
// instantiations to link.
template class DuelMainWindow<ActivityGolfVSManager>;
template class DuelTipsWindow<ActivityGolfVSManager>;
template class DuelMatchingWindow<ActivityGolfVSManager>;
template class DuelWinWindow<ActivityGolfVSManager>;
template class DuelCollectWindow<ActivityGolfVSManager>;
template class DuelHelpWindow<ActivityGolfVSManager>;
template class DuelInlet<ActivityGolfVSManager>;

void RegisterGolfVSWindows() {
  // The text is the key under which the class is registered, so it has to stay in step with
  // whatever names it.
  RegisterComponent<GolfVSMainController>("GolfVSMainController");
  RegisterComponent<GolfVSTipsController>("GolfVSTipsController");
  RegisterComponent<UIGolfVSMatchingController>("UIGolfVSMatchingController");
  RegisterComponent<UIGolfVSWinController>("UIGolfVSWinController");
  RegisterComponent<GolfVSCollectController>("GolfVSCollectController");
  RegisterComponent<UIGolfVSHelpController>("UIGolfVSHelpController");
  RegisterComponent<GolfVSInletController>("GolfVSInletController");
}

}  // namespace velmora

/*
 * Connects the lobby to the rest of the program: RegisterLobby registers the component classes and
 * fills the ports that other code calls. The lobby port keeps no state of its own. Its calls go on
 * to the window's static functions, or to the live window and decoration view, which are looked up
 * afresh each time because either may be absent.
 */
#include "home/lobby/window/register.h"

#include "app/home_popups.h"
#include "app/hubs.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "economy/profile/player_info.h"
#include "economy/wallet/ports.h"
#include "home/chooser/room_views.h"
#include "home/chooser/ui_choose_collection_preview_controller.h"
#include "home/chooser/ui_choose_room_controller.h"
#include "home/decoration/drag_widgets.h"
#include "home/decoration/main_decoration_controller.h"
#include "home/lobby/anim_control_manager.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/popups/reward_tracks.h"
#include "home/popups/room_popups.h"
#include "home/sidebars/entries.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

using Window = UIHomeMainController;

// Can be empty, so the methods below test it before they call through it.
Ref<Window> Shown() { return Window::mainController; }

Ref<Main_DecorationController> Decoration() { return Main_DecorationController::mainController; }

// The switch has no default: a group added without a case of its own would silently get the key of
// HomeButtonPar.
AnimKey KeyOf(LobbyPort::Group group) {
  using enum LobbyPort::Group;
  switch (group) {
    case Main_Top: return AnimKey::Main_Top;
    case Main_Bottom: return AnimKey::Main_Bottom;
    case Main_Group: return AnimKey::Main_Group;
    case Der_Select: return AnimKey::Der_Select;
    case BackTileHomeBtn: return AnimKey::BackTileHomeBtn;
    case HomeButtonPar: break;
  }
  return AnimKey::HomeButtonPar;
}

struct LobbyOfTheHome : LobbyPort {
  // Without a window the view is None, which AnimShow below relies on as well.
  LobbyView View() const override { return Shown() ? Shown()->curUIType : LobbyView::None; }
  void ShowUI(bool isAnim, bool isImmediately) override { Window::ShowUI(isAnim, isImmediately); }
  void HideUI() override { Window::HideUI(false); }
  void OnSetIsEnterHome(bool entering) override { Window::OnSetIsEnterHome(entering); }
  void InitRvReward() override { UIPopupRVRewardController::InitRvReward(); }
  void UpdateAuixControllers() override { Window::UpdateAuixControllers(); }
  void UpdateLevelText() override {
    if (const auto home = Shown()) home->UpdateLevelText();
  }
  void UpdateWeeklyChallenge() override { Window::UpdateWeeklyChallenge(); }
  void UpdateBubbles() override { Window::UpdateBubbles(); }
  void UpdateRoomBubbles() override { Window::UpdateRoomBubbles(); }
  void HideBubbles() override { Window::HideBubbles(); }
  void InitMoney(ResourceId id, int money) override { Window::InitMoney(id, money); }
  void MoneyAnim(ResourceId id, int amount, float seconds) override { Window::MoneyAnim(id, amount, seconds); }
  void PlayResBarAnim(ResourceId id) override { Window::PlayResBarAnim(id); }
  void PlaySMWeeklyChallengeResAnim() override { Window::PlaySMWeeklyChallengeResAnim(); }
  void FlyKey(ResourceId id) override { Window::FlyKey(id); }
  void PlayUnLockRoomEffect(float delay) override { Window::PlayUnLockRoomEffect(delay); }
  void ForgetAnimControls() override { AnimControlManager::Instance().Destory(); }
  // With no window the caller still gets a Routine, an empty one.
  Routine HandleWeeklyChallenge() override { return Shown() ? Shown()->HandleWeeklyChallenge() : Routine(); }

  // A request to show Main_Group while the room view is open is turned into a hide, and so is one
  // made with no window, since View() is then None. The other groups pass unchanged.
  void AnimShow(Group group, bool show) override {
    // The play button and the side bars come back only with their own view.
    if (group == Group::Main_Group && View() != LobbyView::Home) show = false;
    AnimControlManager::Instance().AnimShow(KeyOf(group), show);
  }
  // A switch asked for while there is no window is dropped, not kept for the next one. The same
  // holds for the other calls below that test Shown().
  void SwitchUI(LobbyView view, bool animated) override {
    if (Shown()) Shown()->SwitchUI(view, animated);
  }
  void OnForceBackToMainHome() override {
    if (Shown()) Shown()->OnForceBackToMainHome();
  }
  void OpenTheTileHome() override {
    if (Shown()) Shown()->OpenTheTileHome();
  }
  void RefrshAsmrReminder(bool show) override {
    if (Shown()) Shown()->RefrshAsmrReminder(show);
  }
  void RefreshKeyState() override {
    if (Shown()) Shown()->RefreshKeyState();
  }
  // The port takes a reference, so the window's own null test never comes into play on this path.
  void SetSortingOrder(UIWindow& window) override {
    if (Shown()) Shown()->SetSortingOrder(&window);
  }
  void RestoreSortingOrder() override {
    if (Shown()) Shown()->RestoreSortingOrder();
  }
  // The decoration view has an instance of its own and is tested apart from the window.
  void HideDecoration() override {
    if (Decoration()) Decoration()->Hide();
  }
  void UpdateDecorationBubble() override {
    if (Decoration()) Decoration()->UpdateBubble();
  }

  // Gives an empty Ref without a window. CollectIcon leaves the switch for the last return, so a
  // place added without a case would also give the collection button.
  Ref<Node> Find(Place place) const override {
    using namespace LobbyPaths;
    if (!Shown()) return nullptr;
    switch (place) {
      case Place::AnimationParent: return Shown()->GetAnimationParent();
      case Place::FlyPos: return Shown()->Child("Root/FlyPos");
      case Place::ButTile: return Shown()->Child(kTileTab);
      case Place::ButTileButton: return Shown()->Child(kTileTabSelected);
      case Place::ButSM: return Shown()->Child(kScrewTab);
      case Place::ButSMButton: return Shown()->Child(kScrewTabSelected);
      case Place::ButTM: return Shown()->Child(kTripleMatchTab);
      case Place::EnergyIcon: return Shown()->Child(kTileBars)->Child("CurrencyBarGroup1/Icon");
      case Place::SMEnergyIcon: return Shown()->Child(kScrewBars)->Child("CurrencyBarGroup1/Icon");
      case Place::CollectIcon: break;
    }
    return Shown()->Child(kCollection);
  }

  // Ids without a branch here go to GetStarImage, which takes what is no key as the key of the
  // current room: Energy gives the CollectKey icon in a collect room and the Key icon elsewhere.
  Ref<Node> BarIcon(ResourceId id) const override {
    if (id == ResourceId::Coin) return Window::GetMoneyImage();
    if (id == ResourceId::SMCoin) return Window::GetSMMoneyImage();
    return id == ResourceId::GoldTile ? Window::GetGoldImage() : Window::GetStarImage(id);
  }

  // GoldTile has no branch here, unlike in BarIcon, so it gets the text of the current room's key
  // bar.
  Ref<LocalizeTextMeshProUGUI> BarText(ResourceId id) const override {
    if (id == ResourceId::Coin) return Window::GetMoneyText();
    return id == ResourceId::SMCoin ? Window::GetSMMoneyText() : Window::GetStarText(id);
  }
};

// Outside the home scene the call does nothing, so the bars are not animated for spending that
// happens elsewhere.
struct SpendingAtHome : HomeSpendingPort {
  void ShowSpent(ResourceId currency, int amount) override {
    if (SceneFsm::Instance().IsInHome()) Window::MoneyAnim(currency, amount, /*time=*/1);
  }
};

}  // namespace

void RegisterLobby() {
  RegisterComponents<UIHomeMainController, UIChooseRoomController, UIChooseCollectionPreviewController,
                     UIUnlockRoomController, UIPopupUnlockController, CloseRoomViewController,
                     UIPopupGoldenRewardController, UIPopupRVRewardController>();
  RegisterComponents<Main_RoomController, Main_LockController, Aux_StarBoxMono, MBDrag>();
  // The lambda puts off Instance() until the step is run, so that naming the step does not itself
  // create the model.
  loadConfigSteps.Fill("PlayerInfo", [] { PlayerInfo::Model::Instance().Init(); });
  backHomePopups.Fill("RVRewardCanShowUI", &UIPopupRVRewardController::CanShowUI);
  // Until these two lines have run, the ports do not hold the implementations above.
  lobby.Emplace<LobbyOfTheHome>();
  homeSpending.Emplace<SpendingAtHome>();
}

}  // namespace velmora

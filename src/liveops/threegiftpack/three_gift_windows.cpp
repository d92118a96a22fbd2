/*
 * Connects the gift pack panels to the window system and builds the lobby entry that leads to
 * them. A tap on the entry opens the main window named by its manager's traits. The main and
 * collect windows look up their seller by window name and pass it to their panel, which does the
 * rest. The entry asks the manager again at creation, on each refresh and on each tap, so it
 * follows the offer without being told of changes.
 */
#include "liveops/threegiftpack/three_gift_windows.h"

#include <fmt/format.h>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

std::shared_ptr<Layout> LoadItem(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

Ref<Node> MakeItem(const std::shared_ptr<Layout>& layout, Node* parent) {
  return layout && parent ? layout->Instantiate(parent) : nullptr;
}

}  // namespace

// The window learns its name, and so its offer, only after it has been made.
void ThreeGiftPackMainController::OnOpenWindow(const Args& args) {
  // The first argument is the source that the window was opened from. Without one the panel keeps
  // the source it has, 0 at first.
  _panel.Open(ActivityThreeGiftPackManager::ForWindow(WindowName()),
              args.Has(0) ? std::optional<int>(args.Get<int>(0)) : std::nullopt);
}

void ThreeGiftPackMainController::Update() { _panel.Tick(Time::DeltaTime()); }

void ThreeGiftPackCollectController::OnOpenWindow(const Args& args) {
  // A missing argument becomes a null pack, for which the panel empties both rows and adds no
  // items.
  _panel.Open(ActivityThreeGiftPackManager::ForWindow(WindowName()),
              args.TryGet<ThreeGiftPackOffer::Pack>(0).value_or(nullptr));
}

Ref<Component> ThreeGiftPackButtonController::CreateHomeUI(ActivityThreeGiftPackManager& manager, Node* parent) {
  if (!manager.IsShowEntrance()) return nullptr;
  const Ref<Node> node = MakeItem(LoadItem(manager.Traits().homeButton), parent);
  if (!node) return nullptr;
  const Ref<ThreeGiftPackButtonController> entry = node->Add<ThreeGiftPackButtonController>();
  entry->_manager = &manager;
  // The managers are told apart by address, so one that is not the bee instance sorts as
  // ThreeGiftPack.
  entry->rightAuxItemBaseSortType = &manager == &ActivityThreeGiftPackManager::ThreeGiftPackBee()
                                        ? RightAuxItemBaseSortType::ThreeGiftPackBee
                                        : RightAuxItemBaseSortType::ThreeGiftPack;
  // Refresh hides an entry that has no manager, so the manager is set first.
  entry->Refresh();
  return entry;
}

void ThreeGiftPackButtonController::Awake() {
  Aux_ItemBase::Awake();
  SetActive(false);
}

void ThreeGiftPackButtonController::UpdateUI() { Refresh(); }

void ThreeGiftPackButtonController::Update() {
  _lastTime += Time::DeltaTime();
  if (_lastTime < 1) return;
  // The excess over a second is dropped, which does not make the text drift: it is read from the
  // manager, not counted here.
  _lastTime = 0;
  Refresh();
}

void ThreeGiftPackButtonController::Refresh() {
  const bool show = _manager && _manager->IsShowEntrance();
  SetActive(show);
  if (show) Child<LocalizeTextMeshProUGUI>("Text")->SetText(_manager->GetActivityLeftTimeString());
}

void ThreeGiftPackButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  // The last refresh may be up to a second old, so an offer that has ended since is caught here,
  // before the event is sent.
  if (!_manager || !_manager->IsShowEntrance()) return;
  _manager->BITileThreegiftpackIcon();
  _manager->Windows().OpenWindow(_manager->Traits().mainWindow, false, {});
}

}  // namespace velmora

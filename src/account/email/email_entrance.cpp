/*
 * Shows or hides two entrances to the e-mail binding and hands their taps to the binding model,
 * one for the Tile tab and one for TM. Both work out their visibility on waking and again at each
 * OnEmailBindStateChangeEvent, so a finished binding hides them without a reload.
 */
#include "account/email/email_entrance.h"

#include "account/email/email_model.h"
#include "engine/canvas/button.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"

namespace velmora {

using EmailAccount::EmGameTab;
using EmailAccount::Model;

void EntranceEmailBindForQuorra::Awake() {
  Aux_ItemBase::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::EmailBind;
  _listening.Add(EventEnum::OnEmailBindStateChangeEvent, Bind(this, &EntranceEmailBindForQuorra::UpdateUI));
  UpdateUI();
}

void EntranceEmailBindForQuorra::UpdateUI() { OwnNode().SetActive(Model::Instance().CanShow(EmGameTab::Tile)); }

void EntranceEmailBindForQuorra::OnButtonClick() { Model::Instance().OnClickEntrance(EmGameTab::Tile); }

void EntranceEmailBindForTM::Awake() {
  // The entry's own taps go to the binding alone.
  if (const Ref<Button> button = Get<Button>()) {
    // Listeners already on the button are dropped first; otherwise one tap would run them as well
    // as OnClick.
    button->onClick.Clear();
    button->onClick.Add(Bind(this, &EntranceEmailBindForTM::OnClick));
  }
  _listening.Add(EventEnum::OnEmailBindStateChangeEvent, Bind(this, &EntranceEmailBindForTM::Refresh));
  Refresh();
}

void EntranceEmailBindForTM::Refresh() { OwnNode().SetActive(Model::Instance().CanShow(EmGameTab::TM)); }

void EntranceEmailBindForTM::OnClick() { Model::Instance().OnClickEntrance(EmGameTab::TM); }

}  // namespace velmora

#include "account/email/email_entrance.h"

#include "account/email/email_model.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"

namespace velmora {

using EmailAccount::EmGameTab;
using EmailAccount::Model;

void EntranceEmailBindForQuorra::Awake() {
  Aux_ItemBase::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::EmailBind;
  EventDispatcher::Instance().AddEventListener(EventEnum::OnEmailBindStateChangeEvent,
                                               Bind(this, &EntranceEmailBindForQuorra::UpdateUI));
  UpdateUI();
}

void EntranceEmailBindForQuorra::OnDestroy() {
  if (EventDispatcher::HasInstance())
    EventDispatcher::Instance().RemoveEventListener(EventEnum::OnEmailBindStateChangeEvent,
                                                    Bind(this, &EntranceEmailBindForQuorra::UpdateUI));
}

void EntranceEmailBindForQuorra::UpdateUI() { OwnNode().SetActive(Model::Instance().CanShow(EmGameTab::Tile)); }

void EntranceEmailBindForQuorra::OnButtonClick() { Model::Instance().OnClickEntrance(EmGameTab::Tile); }

}  // namespace velmora

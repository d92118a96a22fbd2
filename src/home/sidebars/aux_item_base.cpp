#include "home/sidebars/aux_item_base.h"

#include "engine/canvas/button.h"
#include "home/lobby/ui_home_main_controller.h"
#include "ui/audio/audio_manager.h"

namespace velmora {

void Aux_ItemBase::Awake() {
  if (const auto button = GetInChildren<Button>(true)) button->onClick += Bind(this, &Aux_ItemBase::OnButtonClick);
}

void Aux_ItemBase::Init(UIHomeMainController* window) { mainController = window; }

void Aux_ItemBase::OnButtonClick() { PlayButtonSound(); }

}  // namespace velmora

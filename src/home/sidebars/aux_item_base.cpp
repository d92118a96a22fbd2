/*
 * Binds a button to OnButtonClick on waking; the call is virtual, so a derived entry's override
 * answers the click through the same binding.
 */
#include "home/sidebars/aux_item_base.h"

#include "engine/canvas/button.h"
#include "ui/audio/audio_manager.h"

namespace velmora {

void Aux_ItemBase::Awake() {
  if (const auto button = GetInChildren<Button>(true)) button->onClick += Bind(this, &Aux_ItemBase::OnButtonClick);
}

void Aux_ItemBase::Init(const Ref<UIHomeMainController>& window) { mainController = window; }

void Aux_ItemBase::OnButtonClick() { PlayButtonSound(); }

}  // namespace velmora

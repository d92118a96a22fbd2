/*
 * Registers the component types of the canvas controls in one call; a control added to this folder
 * needs its place in the list below.
 */
#include "engine/canvas/controls/register.h"

#include "engine/canvas/controls/end_between_children.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/scene/component_class.h"

namespace velmora {

void RegisterCanvasControls() {
  RegisterComponents<Toggle, ToggleGroup, Slider, Scrollbar, ScrollView, TextField, EndBetweenChildren>();
}

}  // namespace velmora

#include "engine/canvas/register.h"

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/arrange/layout_element.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/controls/end_between_children.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/immediate/gui_surface.h"
#include "engine/scene/engine.h"

namespace velmora {

void RegisterCanvasComponents() {
  RegisterComponents<Canvas, CanvasScaler, CanvasGroup, GraphicRaycaster, SafeAreaFitter, Mask, RectMask>();
  RegisterComponent<Graphic>("TouchArea");
  RegisterComponents<Image, RawImage, Text, TextLinks, GuiSurface>();
  RegisterComponents<Button, Toggle, ToggleGroup, Slider, Scrollbar, ScrollView, TextField>();
  RegisterComponent<EndBetweenChildren>();
  RegisterComponents<RowLayout, ColumnLayout, GridLayout, LayoutElement, ContentSizeFitter>();
  Engine::Instance().AddSystem(FramePhase::Layout, &Canvas::UpdateAll);
}

}  // namespace velmora

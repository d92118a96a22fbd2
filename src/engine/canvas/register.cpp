/*
 * Registers the canvas component types with the engine, in groups, and hooks the canvas update
 * into the frame's layout phase.
 */
#include "engine/canvas/register.h"

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/arrange/layout_element.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/scene/engine.h"

namespace velmora {

void RegisterCanvasComponents() {
  RegisterComponents<Canvas, CanvasScaler, CanvasGroup, GraphicRaycaster, SafeAreaFitter, Mask, RectMask>();
  // Graphic is registered on its own because it goes by a given name, which differs from its class
  // name; the calls around it pass types only.
  RegisterComponent<Graphic>("TouchArea");
  RegisterComponents<Image, RawImage, Text, TextLinks, Button>();
  RegisterComponents<RowLayout, ColumnLayout, GridLayout, LayoutElement, ContentSizeFitter>();
  Engine::Instance().AddSystem(FramePhase::Layout, &Canvas::UpdateAll);
}

}  // namespace velmora

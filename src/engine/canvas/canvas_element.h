#pragma once

#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RectMask;
class Selectable;

// The enabled components of one node that matter to drawing and hit-testing a canvas.
struct CanvasParts {
  static CanvasParts Of(const Node& node);

  Canvas* canvas = nullptr;  // Even a disabled one, which hides what it holds.
  CanvasGroup* group = nullptr;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  RectMask* rectMask = nullptr;
  Selectable* selectable = nullptr;
  // A control with no graphic on its own node catches touches in its rectangle.
  bool isControl = false;
};

// A component that a canvas looks for as it walks its nodes. Its node gets a rectangle if it has none.
class CanvasElement : public Component {
 protected:
  void Awake() override { GetRect(); }

 private:
  friend struct CanvasParts;

  virtual void Join(CanvasParts& parts) = 0;
};

}  // namespace velmora

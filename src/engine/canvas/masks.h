#pragma once

#include "engine/canvas/canvas_element.h"

namespace velmora {

// Cuts its node and all below to the node's rectangle, for the eye and for touches. It costs next to nothing.
class RectMask : public CanvasElement {
 private:
  void Join(CanvasParts& parts) override {
    if (Enabled()) parts.rectMask = this;
  }
};

// Shows the nodes below only where the graphic of its own node is opaque. Touches are cut to the node's rectangle.
class Mask : public CanvasElement {
 public:
  FIELDS(Mask, _showGraphic);

  bool ShowsGraphic() const { return _showGraphic; }
  void SetShowsGraphic(bool shows) { _showGraphic = shows; }

 private:
  void Join(CanvasParts& parts) override {
    if (Enabled()) parts.mask = this;
  }

  bool _showGraphic = true;
};

}  // namespace velmora

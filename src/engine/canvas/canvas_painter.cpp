/*
 * Paints a canvas by walking its nodes depth first, each node before its children. Every call gets
 * its own copy of what is inherited, changes it and hands it on, so siblings do not affect one
 * another. Clips and masks that a node opens stay open while its children are painted, and are
 * closed after them.
 */
#include "engine/canvas/canvas_painter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/selectable.h"
#include "engine/render/draw_list.h"

namespace velmora {
namespace {

// What a node hands down to its children.
struct Inherited {
  GroupEffect groups;
  Color tint;
  // A pressed control shrinks in the picture only, so that it neither fights with clips and tweens over its node's
  // scale nor slips out from under the finger.
  const Mat4* squeeze = nullptr;
};

Mat4 ScaleAbout(Vec3 center, float scale) {
  return glm::translate(glm::scale(glm::translate(Mat4(1), center), Vec3(scale)), -center);
}

RectTransform& RectOf(Node& node) { return node.RectOrNull() ? *node.RectOrNull() : *node.GetRect(); }

class Painter {
 public:
  Painter(const Canvas& canvas, DrawList& list) : _canvas(canvas), _list(list) {}

  void Paint(Node& node, Inherited inherited) {
    const CanvasParts parts = CanvasParts::Of(node);
    if (IsDrawnElsewhere(parts.canvas)) return;
    inherited.groups = inherited.groups.Within(parts.group);

    // Declared out here because inherited.squeeze points at it until the children have been
    // painted.
    Mat4 squeeze;
    if (parts.selectable) {
      inherited.tint = inherited.tint * parts.selectable->StateTint();
      if (const float scale = parts.selectable->PressScale(); scale != 1) {
        squeeze = ScaleAbout(RectOf(node).WorldCenter(), scale);
        inherited.squeeze = &squeeze;
      }
    }

    // A mask without a graphic has no shape to draw, so it clips to the node's rectangle instead.
    const bool clips = parts.rectMask || (parts.mask && !parts.graphic);
    const bool masks = parts.mask && parts.graphic;
    if (parts.graphic || clips) {
      const Mat4 transform = inherited.squeeze ? *inherited.squeeze * node.LocalToWorld() : node.LocalToWorld();
      const float alpha = inherited.tint.a * inherited.groups.alpha;
      const GraphicDraw draw{_list, transform, RectOf(node).LocalRect(), inherited.tint.WithAlpha(alpha)};
      _list.SetTransform(transform);
      if (clips) _list.PushClip(draw.rect);
      if (parts.graphic && (!masks || parts.mask->ShowsGraphic())) parts.graphic->Paint(draw);
      if (masks) PaintMask(*parts.graphic, draw);
    }

    // Nor a part of it destroyed in this frame.
    for (Node* child : node.ChildSpan()) {
      if (child->ActiveSelf() && !child->IsDoomed()) Paint(*child, inherited);
    }
    if (masks) _list.PopMask();
    if (clips) _list.PopClip();
  }

 private:
  bool IsDrawnElsewhere(const Canvas* canvas) const {
    // A nested canvas without an order of its own is painted as part of this one; a disabled one
    // is left out with everything below it.
    return canvas && canvas != &_canvas && (canvas->OverrideSorting() || !canvas->Enabled());
  }

  // Takes its own copy of the draw, so the white stays out of the caller's.
  void PaintMask(Graphic& graphic, GraphicDraw draw) {
    draw.color = Color::White();
    _list.SetTransform(draw.transform);
    _list.SetMaterial(nullptr);
    _list.BeginMask();
    graphic.Draw(draw);
    _list.EndMask();
  }

  const Canvas& _canvas;
  DrawList& _list;
};

}  // namespace

void PaintCanvas(const Canvas& canvas, DrawList& list) {
  Node& node = canvas.OwnNode();
  list.SetCanvasSpace(canvas.RootCanvas().OwnNode().LocalToWorld());
  // Starts from the parent's groups, since Paint adds the node's own; counted twice, an alpha of
  // 0.5 would become 0.25.
  Painter(canvas, list).Paint(node, {.groups = GroupEffect::On(node.ParentPointer())});
}

}  // namespace velmora

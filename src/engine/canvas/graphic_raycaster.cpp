/*
 * Finds what lies under a screen point on one canvas by walking the node tree. The walk covers
 * everything sorted together with that canvas and numbers the nodes it passes, but records only
 * those the canvas owns. A node is recorded once masks, groups, its own rectangle and the hit
 * filters above it all let the touch through.
 */
#include "engine/canvas/graphic_raycaster.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/render/camera.h"

namespace velmora {
namespace {

// Walks in drawing order from the canvas that draws `target`, so that hits on canvases drawn in line can be compared.
class HitSearch {
 public:
  HitSearch(const Canvas& target, Vec2 screenPoint, std::vector<RaycastHit>& hits)
      : _target(target), _sorting(target.SortingCanvas()), _screenPoint(screenPoint), _hits(hits) {
    _next.camera = target.GetCamera();
    _next.cameraDepth = _next.camera ? _next.camera->Depth() : kInfinity;
    _next.sortKey = _sorting.SortKeyFor(_next.camera);
    _next.drawSerial = _sorting.DrawSerial();
  }

  void Run() { Visit(_sorting.OwnNode(), &_sorting, GroupEffect::On(_sorting.OwnNode().ParentPointer())); }

 private:
  // The owner and the group effect are passed by value, so what a node changes holds for its
  // subtree and not for its siblings.
  void Visit(Node& node, const Canvas* owner, GroupEffect groups) {
    const CanvasParts parts = CanvasParts::Of(node);
    if (parts.canvas && parts.canvas != &_sorting) {
      // A canvas that sorts itself or is disabled is left out with all beneath it.
      if (parts.canvas->OverrideSorting() || !parts.canvas->Enabled()) return;
      owner = parts.canvas;
    }
    // Outside a mask the whole subtree is skipped, children that reach beyond it included.
    if ((parts.mask || parts.rectMask) && !IsUnderPoint(node, 0)) return;
    groups = groups.Within(parts.group);

    // Counted for nodes of other canvases too, or the indices of separate searches could not be
    // compared.
    ++_next.drawIndex;
    if (owner == &_target && groups.blocksTouches && Catches(node, parts)) {
      _next.node = &node;
      _next.worldPosition = ScreenToWorldPointOn(node, _screenPoint, _next.camera);
      _hits.push_back(_next);
    }
    for (Node* child : node.ChildSpan()) {
      if (child->ActiveSelf()) Visit(*child, owner, groups);
    }
  }

  bool Catches(Node& node, const CanvasParts& parts) const {
    // A control without a graphic still catches touches, though without a margin.
    if (!(parts.graphic ? parts.graphic->RaycastTarget() : parts.isControl)) return false;
    return IsUnderPoint(node, parts.graphic ? parts.graphic->TouchMargin() : 0) && PassesFilters(node);
  }

  bool IsUnderPoint(Node& node, float margin) const {
    const Mat4& toWorld = node.LocalToWorld();
    // Scaled to zero along x or y, the matrix has no inverse to bring the screen point into the
    // node's space.
    if (Vec3(toWorld[0]) == Vec3(0) || Vec3(toWorld[1]) == Vec3(0)) return false;
    const Rect rect = node.GetRect()->LocalRect();
    return Rect::FromMinMax(rect.Min() - margin, rect.Max() + margin)
        .Contains(ScreenToLocalPoint(node, _screenPoint, _next.camera));
  }

  bool PassesFilters(const Node& node) const {
    for (Component* component : node.ComponentSpan()) {
      auto* filter = dynamic_cast<HitFilter*>(component);
      if (filter && component->IsActiveAndEnabled() && !filter->CatchesTouch(_screenPoint, _next.camera)) return false;
    }
    // Climbs as far as the sorting canvas and stops there, so filters above it have no say.
    return &node == &_sorting.OwnNode() || PassesFilters(*node.ParentPointer());
  }

  const Canvas& _target;
  const Canvas& _sorting;
  Vec2 _screenPoint;
  std::vector<RaycastHit>& _hits;
  RaycastHit _next;
};

}  // namespace

void GraphicRaycaster::CollectHits(Vec2 screenPoint, std::vector<RaycastHit>& hits) {
  const Ref<Canvas> canvas = Get<Canvas>();
  if (canvas && canvas->IsShown()) HitSearch(*canvas, screenPoint, hits).Run();
}

}  // namespace velmora

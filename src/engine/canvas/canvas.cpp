/*
 * Fits root canvases to their view and decides which camera sees a canvas and where it sorts.
 * Answers come from climbing the canvases above: the outermost one settles mode, camera and scale,
 * the nearest one that overrides sorting settles order and layer. Enabled canvases register in a
 * shared list, which UpdateAll walks to fit each root before it runs the layouts. The free
 * functions at the end accept any node and find its canvas first.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_painter.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_system.h"
#include "engine/input/raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace velmora {
namespace {

// OnEnable adds to it and OnDisable removes.
std::vector<Ref<Canvas>> enabledCanvases;

// Starts with the node itself. A disabled canvas is found too, so what it holds stays bound to it
// instead of passing to a canvas further up.
const Canvas* CanvasAtOrAbove(const Node* node) {
  for (; node; node = node->ParentPointer()) {
    if (const Canvas* canvas = CanvasParts::Of(*node).canvas) return canvas;
  }
  return nullptr;
}

// Null both for an overlay and for a node outside any canvas.
const Camera* CameraOf(const Node& node) {
  const Canvas* canvas = CanvasAtOrAbove(&node);
  return canvas ? canvas->GetCamera().Get() : nullptr;
}

// Leaves a node that is already there alone: moving it would have every transform below worked out again.
void Pose(Node& node, Vec3 position, Quat rotation, float scale) {
  const Node* parent = node.ParentPointer();
  const Vec3 localPosition = parent ? parent->InverseTransformPoint(position) : position;
  const Quat localRotation = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
  // Divides out the parent's scale: a world scale of 0.5 under a parent scaled by 2 becomes 0.25.
  const Vec3 localScale = Vec3(scale) / (parent ? parent->WorldScale() : Vec3(1));
  if (node.LocalPosition() != localPosition) node.SetLocalPosition(localPosition);
  if (node.LocalRotation() != localRotation) node.SetLocalRotation(localRotation);
  if (node.LocalScale() != localScale) node.SetLocalScale(localScale);
}

}  // namespace

void Canvas::DescribeFields(FieldBuilder<Canvas> fields) {
  fields.Add("mode", &Canvas::_mode).Add("camera", &Canvas::_camera).Add("planeDistance", &Canvas::_planeDistance);
  fields.Add("overrideSorting", &Canvas::_overrideSorting).Add("sortingOrder", &Canvas::_order);
  fields.Property(
      "sortingLayer", [](Canvas& canvas) { return SortingLayers::NameOf(canvas._layer); },
      &Canvas::SetSortingLayerName);
  // The short way for a nested canvas to take an order of its own.
  fields.Property(
      "order", [](Canvas& canvas) { return canvas._order; },
      [](Canvas& canvas, int order) {
        // Clearing _aboveParent makes the number absolute; left set, it would be added to the
        // parent's order.
        canvas._overrideSorting = true;
        canvas._aboveParent = false;
        canvas._order = order;
      },
      kNotCopied);
  // The same for one that is to draw over the canvas it sits in, as a tip over its window, whatever order that takes.
  fields.Property(
      "above", [](Canvas& canvas) { return canvas._aboveParent ? canvas._order : 0; },
      [](Canvas& canvas, int orders) {
        canvas._overrideSorting = true;
        canvas._aboveParent = true;
        canvas._order = orders;
      },
      kNotCopied);
  fields.Add("aboveParent", &Canvas::_aboveParent);
}

// With "above" at 2 over a parent that sorts at 5, the result is 7. The parent's SortingOrder is
// resolved the same way, so offsets of nested canvases add up.
int Canvas::OwnOrder() const {
  const Canvas* parent = _aboveParent ? ParentCanvas() : nullptr;
  return parent ? parent->SortingOrder() + _order : _order;
}

int Canvas::OwnLayer() const {
  const Canvas* parent = _aboveParent ? ParentCanvas() : nullptr;
  // The parent may itself be drawn in line, so its sorting canvas is asked. The canvas's own
  // _layer is ignored while it stands above its parent.
  return parent ? parent->SortingCanvas().OwnLayer() : _layer;
}

void Canvas::SetMode(CanvasMode mode) {
  _mode = mode;
  FitToView();
}

Ref<Camera> Canvas::GetCamera() const {
  const Canvas& root = RootCanvas();
  if (root._mode == CanvasMode::Overlay) return nullptr;
  // Only World falls back to the main camera. In Camera mode a missing camera stays empty, which
  // IsShown takes as nothing to show.
  return root._mode == CanvasMode::World && !root._camera ? Ref(Camera::Main()) : root._camera;
}

void Canvas::SetCamera(Camera* camera) {
  _camera = camera;
  FitToView();
}

void Canvas::SetPlaneDistance(float distance) {
  _planeDistance = distance;
  FitToView();
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  const Ref<CanvasScaler> scaler = root.Get<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->ScaleFor(root.ViewSize()) : 1;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* parent = ParentCanvas();
  return parent ? parent->RootCanvas() : *this;
}

const Canvas& Canvas::SortingCanvas() const {
  const Canvas* parent = _overrideSorting ? nullptr : ParentCanvas();
  // A root ends the climb whether or not it overrides sorting.
  return parent ? parent->SortingCanvas() : *this;
}

bool Canvas::IsShown() const {
  if (!IsActiveAndEnabled()) return false;
  const Canvas* parent = ParentCanvas();
  // Reached by the root alone, so the mode and camera set on a nested canvas have no say here.
  return parent ? parent->IsShown() : _mode != CanvasMode::Camera || _camera != nullptr;
}

void Canvas::FitToView() {
  const bool followsCamera = _mode == CanvasMode::Camera && _camera;
  // World canvases, nested ones and those still waiting for a camera keep the size and pose they
  // have.
  if ((!followsCamera && _mode != CanvasMode::Overlay) || !IsRootCanvas()) return;

  const Vec2 view = ViewSize();
  const float scale = ScaleFactor();
  const Ref<RectTransform> rect = GetRect();
  // The poses below put the node at the middle of the view, so the pivot has to be the middle of
  // the rectangle.
  if (rect->Pivot() != Vec2(0.5f)) rect->SetPivot(Vec2(0.5f));
  // A view of 1920 by 1080 at scale 2 gives 960 by 540 units. This comes before the pose, which
  // divides by the new height.
  if (rect->Size() != view / scale) rect->SetSize(view / scale);

  if (followsCamera) {
    const Node& eye = _camera->OwnNode();
    // World units to one canvas unit: a view 10 high at that distance and a rectangle 500 high
    // give 0.02.
    const float unit = _camera->ViewHeightAt(_planeDistance) / rect->Height();
    Pose(OwnNode(), eye.Position() + eye.Forward() * _planeDistance, eye.Rotation(), unit);
  } else {
    // An overlay's world units are pixels, so half the view is its centre and the scale factor
    // serves directly as its scale.
    Pose(OwnNode(), ToVec3(view / 2.f), kNoRotation, scale);
  }
}

void Canvas::UpdateAll() {
  // A copy, as fitting may enable or disable canvases; kept from frame to frame so that a frame allocates nothing.
  static std::vector<Ref<Canvas>> canvases;
  canvases.assign(enabledCanvases.begin(), enabledCanvases.end());
  for (const Ref<Canvas>& canvas : canvases) {
    // A canvas destroyed while an earlier one was being fitted leaves an empty reference in the
    // copy.
    if (canvas) canvas->FitToView();
  }
  canvases.clear();
  // Layouts come last because they divide up the sizes that fitting has just set.
  LayoutController::UpdateAll();
}

// A canvas drawn in line is turned down here, since the canvas that sorts for it draws it too. A
// null camera stands for the overlay pass.
bool Canvas::IsSeenBy(const Camera* camera) const {
  // A window destroyed in this frame, as a level's bar is where the next level's opens, is gone from its picture.
  if (&SortingCanvas() != this || !IsShown() || OwnNode().IsDoomed()) return false;
  const Canvas& root = RootCanvas();
  switch (root._mode) {
    case CanvasMode::Camera: return camera == root._camera.Get();
    case CanvasMode::Overlay: return camera == nullptr;
    // The mode is the root's but the layer is that of this canvas's own node, so a nested canvas
    // can be hidden from a camera that sees its root.
    case CanvasMode::World: return camera && camera->SeesLayer(OwnNode().Layer());
  }
  return false;
}

SortKey Canvas::SortKeyFor(const Camera* camera) const {
  SortKey key{.layer = OwnLayer(), .order = OwnOrder()};
  // Without a camera there is nothing to measure from, and the key keeps its default distance.
  if (camera) key.distance = camera->DistanceTo(OwnNode().Position());
  return key;
}

void Canvas::Draw(DrawList& list, const Camera*) { PaintCanvas(*this, list); }

void Canvas::OnEnable() {
  enabledCanvases.emplace_back(this);
  SetDrawn(true);
  FitToView();
}

void Canvas::OnDisable() {
  std::erase(enabledCanvases, Ref(this));
  SetDrawn(false);
}

const Canvas* Canvas::ParentCanvas() const { return CanvasAtOrAbove(OwnNode().ParentPointer()); }

Vec2 Canvas::ViewSize() const {
  // At least one pixel each way, so that a view of no size does not lead to a rectangle of zero
  // height, by which FitToView would divide.
  return glm::max(Vec2(1), _mode == CanvasMode::Camera && _camera ? Vec2(_camera->PixelWidth(), _camera->PixelHeight())
                                                                  : Screen::Size());
}

Rect ScreenRectOf(Node& node) {
  const Camera* camera = CameraOf(node);
  // Starting inside out lets the first corner replace both. Every corner counts, since a turned
  // node may have any of them outermost.
  Vec2 min(kInfinity), max(-kInfinity);
  for (const Vec3 corner : node.GetRect()->WorldCorners()) {
    const Vec2 point = WorldToScreenPoint(corner, camera);
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return Rect::FromMinMax(min, max);
}

bool ContainsScreenPoint(Node& node, Vec2 screenPoint) {
  // Tested in the node's own space, so a turned node is matched exactly, unlike with the upright
  // rectangle of ScreenRectOf.
  return node.GetRect()->LocalRect().Contains(ScreenToLocalPoint(node, screenPoint));
}

Vec2 ScreenToLocalPoint(const Node& node, Vec2 screenPoint) {
  return ScreenToLocalPoint(node, screenPoint, CameraOf(node));
}

float ShownAlphaOf(const Node& node) {
  const Canvas* canvas = CanvasAtOrAbove(&node);
  return node.ActiveInHierarchy() && canvas && canvas->IsShown() ? GroupEffect::On(&node).alpha : 0;
}

bool CoveredOnScreen(Node& node, const Node* beside) {
  // Comes first because the rectangle is needed below; a node with no rectangle or canvas counts
  // as uncovered.
  if (!node.RectOrNull() || !node.GetInParent<Canvas>()) return false;
  const Vec2 middle = ScreenRectOf(node).Center();
  // A view parked out of sight keeps its nodes active, and nothing lies over them there.
  if (!Rect::FromMinMax(Vec2(0), Screen::Size()).Contains(middle)) return true;
  const RaycastHit hit = EventSystem::Raycast(middle);
  // Hitting nothing, something within the node or something below `beside` leaves it uncovered.
  if (!hit || hit.node->IsChildOf(&node) || (beside && hit.node->IsChildOf(beside))) return false;
  const auto control = node.GetInParent<Selectable>();
  // For a label in a button, a hit on the button's background finds the same Selectable and does
  // not count. If no control holds the node, any other hit covers it.
  return !control || hit.node->GetInParent<Selectable>() != control;
}

}  // namespace velmora

#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/canvas_element.h"
#include "engine/render/drawable.h"

namespace velmora {

// Camera: fills its camera's view, and shows nothing until it has one. Overlay: lies over every camera, with screen
// pixels for world units. World: stands wherever its node does.
NAMED_ENUM(CanvasMode, Camera, Overlay, World);

// Draws the graphics below it, parents before children. A canvas inside another takes the mode and camera of the
// outermost one, and is drawn in line unless it overrides the sorting. It takes touches only with a GraphicRaycaster.
class Canvas : public CanvasElement, public Drawable {
 public:
  static void DescribeFields(FieldBuilder<Canvas> fields);

  CanvasMode Mode() const { return RootCanvas()._mode; }
  void SetMode(CanvasMode mode);
  // The camera for converting between the screen and this canvas; empty for an overlay.
  Ref<Camera> GetCamera() const;
  void SetCamera(Camera* camera);
  float PlaneDistance() const { return _planeDistance; }
  void SetPlaneDistance(float distance);
  // Screen pixels to one unit of the canvas.
  float ScaleFactor() const;

  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool overrideSorting) { _overrideSorting = overrideSorting; }
  // A canvas drawn in line reports the order and layer of the one that draws it.
  int SortingOrder() const { return SortingCanvas().OwnOrder(); }
  // For one that stands above the canvas it sits in, the number of orders above it.
  void SetSortingOrder(int order) { _order = order; }
  const std::string& SortingLayerName() const { return SortingLayers::NameOf(SortingCanvas().OwnLayer()); }
  void SetSortingLayerName(std::string_view name) { _layer = SortingLayers::FromName(name); }

  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  const Canvas& RootCanvas() const;
  // The nearest one, from this up, that has a place of its own in the drawing order.
  const Canvas& SortingCanvas() const;
  // It and all canvases above it are enabled, and it has something to be seen through.
  bool IsShown() const;

  // Sizes and places a root canvas to fill its view. Every frame does so too.
  void FitToView();
  // Brings every canvas and every layout up to date, as the frame does before drawing.
  static void UpdateAll();

  bool IsSeenBy(const Camera* camera) const override;
  SortKey SortKeyFor(const Camera* camera) const override;
  void Draw(DrawList& list, const Camera* camera) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Join(CanvasParts& parts) override { parts.canvas = this; }
  const Canvas* ParentCanvas() const;
  Vec2 ViewSize() const;
  // A canvas that stands above the one it sits in moves with it, as that one is put above or below others.
  int OwnOrder() const;
  int OwnLayer() const;

  CanvasMode _mode = CanvasMode::Camera;
  Ref<Camera> _camera;
  float _planeDistance = 10;
  bool _overrideSorting = false;
  bool _aboveParent = false;
  int _order = 0;
  int _layer = SortingLayers::kDefault;
};

// These take any node of a canvas, and use that canvas's camera.

// The upright rectangle of the screen, in pixels, that the node's rectangle covers.
Rect ScreenRectOf(Node& node);
bool ContainsScreenPoint(Node& node, Vec2 screenPoint);
Vec2 ScreenToLocalPoint(const Node& node, Vec2 screenPoint);
// The product of the alphas of the groups that hold the node; zero if it is inactive or its canvas is not shown.
float ShownAlphaOf(const Node& node);
// Whether something else that catches touches lies over the middle of an interface node, or its middle is off the
// screen, so that a finger there would not reach it; what lies below `beside` does not count. A label is tapped
// through to the control that holds it.
bool CoveredOnScreen(Node& node, const Node* beside = nullptr);

}  // namespace velmora

#pragma once

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "ui/windows/window_kinds.h"

namespace velmora {

class Camera;
class Canvas;
class Layout;
class UIWindow;
class UIWindowBase;

// Reads a window's layout by the window's path; null when there is none.
using LayoutLoader = std::shared_ptr<Layout> (*)(std::string_view windowName);

// The root of the interface. It makes windows from their layouts and keeps them in drawing order.
class UIRoot : public Component {
 public:
  enum class ECanvasScaler { S1365_768, S1334_750 };

  static void DescribeFields(FieldBuilder<UIRoot> fields);

  // Makes the root scene, with its cameras, unless it stands already.
  static UIRoot& Create();
  // Throws MissingObject before that.
  static UIRoot& Instance();
  static bool HasInstance();

  static std::string ControllerName(std::string_view windowName);
  // Empty, with an engine error, when the layout or the class is missing.
  Ref<UIWindow> CreateWindow(std::string_view windowName);
  // The window's layout alone, without its controller, where the window would stand, with a canvas of its own that is
  // switched off: neither that canvas nor the one around it draws it. Empty when the layout is missing. `load` reads
  // the layout as the window's own kind of window reads it.
  Ref<Node> CreateStandIn(std::string_view windowName, LayoutLoader load = &UIRoot::LoadPrefab);
  // Null when there is none. A tablet gets the "_Pad" variant of a layout that has one.
  static std::shared_ptr<Layout> LoadPrefab(std::string_view windowName);
  static std::shared_ptr<Layout> LoadObj(std::string_view windowName);
  static std::shared_ptr<Layout> LoadPrefab3(std::string_view windowName);

  // Puts the window on top of its layer and renumbers the sorting orders of all windows.
  void LayerListInsertWindow(UIWindowBase* window);
  void LayerListRemoveWindow(UIWindowBase* window);
  // Lifts every canvas below the node by an offset that grows with each call.
  void SetCanvasOrder(Node* node);

  void EnableTouch(bool enable);
  bool EnableEventSystem() const;
  void SetEnableEventSystem(bool enable);
  // Not counted: one removal undoes any number of additions.
  void AddTouchBlock();
  void RemoveTouchBlock();
  bool IsInputDisable() const;

  void SwitchCanvasScaler(ECanvasScaler scaler);
  // Only a tablet ever matches the height.
  void SetScaleMode(bool baseOnHeight);
  // Pixels to a layout unit.
  Vec2 GetScreenCanvasScale() const;
  // Both move `ui` back inside the root's rectangle, and say whether it was at or over a limit.
  bool FitUIPos(RectTransform* ui, float marginTop, float marginBottom, float marginLeft, float marginRight) const;
  bool FitUIPos(RectTransform* ui, RectTransform* safeArea) const;
  // What the UI camera sees: a point p is inside when dot(plane, (p, 1)) >= 0 for all six.
  std::array<Vec4, 6> CameraPlanes() const;

  Ref<Canvas> mRootCanvas;
  // The parent of the windows.
  Ref<Node> mRoot;
  Ref<Camera> mUICamera;
  Ref<Node> mEventSystem;

 protected:
  void Awake() override;

 private:
  static void ScaleForTablet(Node& window, std::string_view windowName);
  void RenumberWindows();

  Ref<Node> _touchBlock;
  int _canvasOrder = 10;
  std::map<UIWindowLayer, std::vector<Ref<UIWindowBase>>> _layers;
};

}  // namespace velmora

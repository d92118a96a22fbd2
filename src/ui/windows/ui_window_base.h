#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "ui/windows/window_kinds.h"

namespace velmora {

class Button;
class Canvas;

// What the windows of both managers share: a name, a layer, a canvas of their own and a way to bind their buttons.
class UIWindowBase : public Component {
 public:
  // Gets the node that was clicked. A function without parameters fits too.
  using ClickAction = Action<Ref<Node>>;

  // The path of its layout.
  const std::string& WindowName() const { return _windowName; }
  void SetWindowName(std::string name) { _windowName = std::move(name); }
  bool IsWindowOpened() const { return _isOpen; }
  virtual UIWindowLayer WindowLayer() const { return _windowLayer; }
  virtual void SetWindowLayer(UIWindowLayer layer) { _windowLayer = layer; }
  // Whether the item bars inside it play their own entrance.
  virtual bool EffectUIAnimation() const { return _effectUIAnimation; }
  virtual void SetEffectUIAnimation(bool animate) { _effectUIAnimation = animate; }

  // True for a window that must not get a canvas of its own.
  virtual bool SkipsCanvas() const { return false; }
  // A triple-match window may keep a place of its own in the drawing order.
  virtual bool UseFixedSort() const { return false; }
  virtual std::string FixedSortName() const { return "Default"; }
  virtual int FixedSortOrder() const { return 0; }
  virtual void InitCanvas();

  // Empty when there is none. Without `parent`, the path starts at the window.
  Ref<Node> FindObj(std::string_view path, Node* parent = nullptr) const;

  // Adds a listener to the button at the path, once, in PrivateAwake. Throws MissingObject when there is none. The 3D
  // mode's windows bind again at each opening, so theirs use SetClickListener, which replaces the listeners instead.
  Ref<Button> OnClick(std::string_view path, ClickAction action, bool playAudio = true);
  // The same, but a node without a button is no error, and a missing one is only reported.
  Ref<Node> BindEvent(std::string_view target, ClickAction action, bool playAudio = true);
  Ref<Node> BindEvent(std::string_view target, Node* parent, ClickAction action, bool playAudio = true);

  // Shows a text that is localized already. Throws MissingObject when there is no text at the path.
  void SetText(std::string_view path, std::string_view text);
  // The texts below `root` that no LocalizeTextMeshProUGUI looks after may hold a key too.
  static void LocalizePlainTexts(Node& root);

  Ref<Canvas> canvas;
  bool isForRC = false;

 protected:
  // Once, before the first open: find the window's elements and bind its buttons.
  virtual void PrivateAwake() = 0;
  virtual void PlayClickSound() {}

  // The dim of a popup lies over all of the game and takes every touch around it, also those on what stands beside the
  // game's windows; a dim that lets touches through to a button behind it, as a window closed by a tap anywhere has,
  // lies over all of it too.
  void MarkModalShade();
  void ShowUI();
  void HideUI();
  void DestroyUI();
  // Its own.
  void LocalizePlainTexts() { LocalizePlainTexts(OwnNode()); }

  // Shrinks the window about its middle to a screen too short or too narrow for what it shows, and grows it back, no
  // larger than its layout made it, once the screen has room again.
  void FitWindowToScreen();
  // What the window shows, in its own units about its pivot, as its layout sets it out. None for a window that fills
  // whatever screen it is on.
  virtual std::optional<Rect> ShownArea();
  // The air left between the screen's edge and a window that had to shrink to it.
  virtual float ShrunkSpare() const { return 12; }
  // A resized screen resizes the window that stretches over it.
  void OnRectChanged() override { FitWindowToScreen(); }
  // Whether nodes have been shown or hidden since the window was last fitted, as a row of buttons that comes in once a
  // reward has been counted.
  bool ShownNodesChanged();

 private:
  void Listen(Button& button, ClickAction action, bool playAudio);

  std::string _windowName;
  UIWindowLayer _windowLayer = UIWindowLayer::Normal;
  bool _isOpen = false;
  bool _effectUIAnimation = true;
  // A window over a dimmed screen, or one whose "Root" has a size of its own, is a panel laid out for a phone's height;
  // any other fills the screen, with its bars along the edges wherever those are.
  bool IsPanel();

  std::optional<Vec3> _laidScale;
  std::optional<Vec3> _fitScale;
  std::optional<bool> _isPanel;
  int _shownNodes = 0;
  // The parts that its layout set at another scale than their parent's.
  std::vector<std::pair<Ref<Node>, Vec2>> _laidScales;
  bool _laidScalesTaken = false;
};

}  // namespace velmora

#pragma once

#include <string>
#include <string_view>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

class Text;

// Lets its node be dragged by the finger, kept where it was let go.
class DraggableImg : public Component, public DragHandler {
 public:
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  // Whether the last touch moved it: a drag is no tap.
  bool Dragged() const { return _dragged; }

 private:
  bool _dragged = false;
};

// The options panel: the categories of the cheats down the left and the options of the chosen one on the right, each
// a button, a number with its steps, a switch or a text. The trigger in the corner opens it; Escape or the close
// button hides it.
class DebugPanel : public Component {
 public:
  // Null until the tools have started.
  static Ref<DebugPanel> Instance();

  void Show();
  void Hide();
  bool Shown() const;
  void SelectCategory(std::string_view category);
  const std::string& Category() const { return _category; }
  // Reads every value on show again, as an option may have changed others.
  void RefreshValues();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildCategories();
  void BuildOptions();

  Ref<Node> _panel;
  Ref<Node> _trigger;
  Ref<Node> _categoryList;
  Ref<Node> _optionList;
  Ref<Node> _templates;
  std::string _category;
  bool _categoriesBuilt = false;
};

}  // namespace velmora

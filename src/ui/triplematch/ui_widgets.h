#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/scene/component.h"

namespace velmora {

class Animator;
class Button;
class Image;
class ScrollView;
class Slider;
class Text;
class TextField;
class Toggle;

// The widgets of a window, by kind, in the order its layout or its code gives them; and actions run every frame.
class UIWidgets : public Component {
 public:
  struct UserData {
    int Id = 0;
  };

  std::vector<Ref<Text>> texts;
  std::vector<Ref<Image>> images;
  std::vector<Ref<Button>> buttons;
  std::vector<Ref<Slider>> sliders;
  std::vector<Ref<Toggle>> toggles;
  std::vector<Ref<Animator>> animators;
  std::vector<Ref<TextField>> inputFields;
  std::vector<Ref<Node>> gameObjects;
  std::vector<Ref<ScrollView>> scrollViews;
  std::vector<Ref<RectTransform>> transforms;
  UserData Data;

  void RegisterUpdate(const Action<>& action) { _onUpdateCalls.push_back(action); }
  void UnregisterUpdate(const Action<>& action);
  void UnregisterAllUpdate() { _onUpdateCalls.clear(); }

 protected:
  void Update() override;

 private:
  std::vector<Action<>> _onUpdateCalls;
};

}  // namespace velmora

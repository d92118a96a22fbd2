#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace velmora {

// Knows several named looks of a piece of a window, and switches between them at once. What a state does not mention
// stays as it is. In a layout each entry is its kind, a path from this node, and values without spaces:
//
//   UIState.states="[done] enable Lock enable=false; pos Icon scale=1.2; image Icon sprite=kit:tick;
//                          text Label color=#2F7D12 isChangeContent=true textKey=UI_done; anim Glow  [locked] enable
//                          Lock"
class UIState : public Component {
 public:
  struct StateEnable {
    std::string path;
    bool enable = true;
    FIELDS(StateEnable, enable);
  };
  struct StatePos {
    std::string path;
    Vec3 anchoredPosition{0};
    Vec2 sizeDelta{0};
    Vec3 roation{0};
    Vec3 scale{1};
    FIELDS(StatePos, anchoredPosition, sizeDelta, roation, scale);
  };
  struct StateImage {
    std::string path;
    SpritePtr sprite;
    Color color;
    bool isNativeSize = false;
    FIELDS(StateImage, sprite, color, isNativeSize);
  };
  struct StateTextMesh {
    std::string path;
    Color color;
    bool isChangeContent = false;
    std::string textKey;
    FIELDS(StateTextMesh, color, isChangeContent, textKey);
  };
  struct StateAnim {
    std::string path;
    bool inclueChild = true;
    FIELDS(StateAnim, inclueChild);
  };
  // The lists are applied in this order, and all but the first show their nodes.
  struct State {
    std::string stateName;
    std::vector<StateEnable> stateEnable;
    std::vector<StatePos> statePos;
    std::vector<StateImage> stateImage;
    std::vector<StateTextMesh> stateTextMesh;
    std::vector<StateAnim> stateAnim;
  };

  static void DescribeFields(FieldBuilder<UIState> fields);
  METHODS(UIState, SetState);

  // False when there is none of that name. Of two that share it, the later is taken.
  bool SetState(const std::string& name);

  std::vector<State> states;

 private:
  void Apply(const State& state) const;
};

// Switches several UIState components together:  UIStateGroup.states="[won] Chest open; Row/Prize done  [lost] Chest
// shut"
class UIStateGroup : public Component {
 public:
  struct StateItem {
    std::string path;
    std::string selectName;
  };
  struct State {
    std::string stateName;
    std::vector<StateItem> stateItems;
  };

  static void DescribeFields(FieldBuilder<UIStateGroup> fields);
  METHODS(UIStateGroup, SetGroup);

  bool SetGroup(const std::string& name);

  std::vector<State> states;
  std::string currentGroup;
};

// Holds the place of named clips in a layout, and plays none.
class GameUIAnimation : public Component {
 public:
  METHODS(GameUIAnimation, Play);

  void Play(const std::string& animationName) {}
};

}  // namespace velmora

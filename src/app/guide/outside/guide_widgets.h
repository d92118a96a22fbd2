#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/guide/outside/outside_guide_config.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/tweens/tween.h"

namespace velmora {
class Canvas;
class GraphicRaycaster;
}  // namespace velmora

namespace velmora::OutsideGuide {

// "12|-4". What cannot be read counts as 0.
Vec2 ParseOffset(std::string_view text);
// The target's position in the space of the node's parent.
Vec2 GetTargetPosByLocal(const Node& target, const Node& node);

// A widget that is shown and hidden by activating its node.
class GuideGraphicBase : public Component {
 public:
  bool IsShow() const { return OwnNode().ActiveSelf(); }
  virtual void Show() { SetActive(true); }
  virtual void Hide() { SetActive(false); }
};

// An arrow that bobs at a target, or a finger that taps, holds or drags.
class GuideArrow : public GuideGraphicBase {
 public:
  // A finger holds when `param` is not 0.
  void PointTo(Node* pos, Vec2 offset, GuideArrowType arrowType, int param);
  void PointToTarget(Node* pos1, Node* pos2);
  void SetCircleVisible(bool visible) { Child("Root/Circle")->SetActive(visible); }
  // It shows by pointing.
  void Show() override {}
  void Hide() override;

 private:
  void Update() override;
  Ref<Node> ShowOnly(GuideArrowType type);

  Ref<Node> _target;
  Vec2 _offset{0};
  Tween _motion;
};

// A line of text, alone or in a character's speech bubble.
class GuideNpcSay : public GuideGraphicBase {
 public:
  using GuideGraphicBase::Show;

  // No character shows for a `whoSay` out of range.
  void NpcSay(std::string_view key, Vec2 canvasPoint, int whoSay, DialogType dialogType, NpcPos npcPos,
              std::optional<Vec2> characterOffset = {}, float scale = 1);
  void Show(std::string_view key);

 private:
  Ref<Node> _dialogText;
};

// The banner that says that a tutorial is running.
class GuideTip : public GuideGraphicBase {
 public:
  void Show() override;
  void Hide() override { Hide(false); }
  void Hide(bool immediately);
};

class GuideSkip : public GuideGraphicBase {
 public:
  virtual void OnSkip() {}
};

// Reports a press anywhere on it.
class GuideTouchAnywhere : public GuideGraphicBase, public PointerDownHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { OnTouchMaskEvent(GuideTouchMaskEnum::Within, Vec2(0)); }

  Action<GuideTouchMaskEnum, Vec2> OnTouchMaskEvent;
};

// Lifts its node above the mask for as long as it is there.
class GuideTarget : public Component {
 public:
  static Ref<GuideTarget> Create(Node* node) { return node ? node->GetOrAdd<GuideTarget>() : nullptr; }
  static void Delete(Node* node);

 private:
  struct Sorting {
    bool overrides;
    int order;
    std::string layer;
  };

  void Awake() override;
  void OnDestroy() override;

  Ref<Canvas> _canvas;
  Ref<GraphicRaycaster> _addedRaycaster;
  // Of the canvas that the node had already.
  std::optional<Sorting> _before;
};

// Marks a node until it is clicked.
class GuideButton : public Component, public PointerClickHandler {
 public:
  static Ref<GuideButton> Create(Node* node) { return node ? node->GetOrAdd<GuideButton>() : nullptr; }
  void OnPointerClick(const PointerEvent&) override { velmora::Destroy(this); }
};

}  // namespace velmora::OutsideGuide

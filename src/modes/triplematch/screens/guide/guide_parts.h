#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/tweens/tween.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"

// The guide window's parts: its mask, arrows, finger and words.
namespace velmora {

class Image;

namespace RcGuide {

// The row's target nodes, one per target index; empty entries for those not registered.
std::vector<Ref<Node>> Targets(const Rc::Guide& row);
// Where the middle of a target shows, in pixels: by the interface camera for a rectangle, else by the level's.
Vec2 ScreenCenterOf(Node& target);

// The darkening with its hole at the first target, and the rules for the touches that fall on it.
class TutorialMask : public Component, public HitFilter, public PointerClickHandler, public PointerDownHandler {
 public:
  static constexpr float kSceneHalfSide = 100;
  static constexpr float kZoom = 1.2f;

  void SetConfig(std::shared_ptr<const Rc::Guide> row);
  bool CatchesTouch(Vec2 screenPoint, Camera* camera) override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  float Radius() const { return 2 * _height; }
  Vec2 HalfExtents() const { return {_width, _height}; }
  Vec2 CenterScreenPos() const { return _centerScreenPos; }

 private:
  void FixedUpdate() override { UpdateHole(); }
  void UpdateHole();
  bool InsideTarget(Vec2 screenPoint, float sceneRadius) const;

  std::shared_ptr<const Rc::Guide> _config;
  std::vector<Ref<Node>> _targets;
  Ref<Image> _image;
  Ref<Node> _circleImage, _rectangleImage;
  Vec2 _center{0}, _centerScreenPos{0};
  float _current = 0, _width = 0, _height = 0;
};

// Arrows beside the targets that ask for one, swinging towards them.
class GuideArrowView : public Component {
 public:
  // A step is the arrows' unit of distance, in layout lengths: two of them above a button's middle, at the near end of
  // the swing, bring the arrow's point to the rim of the button's highlight, as in the home's lessons. A taller target
  // keeps its arrow further off, at the rim of its own highlight.
  static constexpr float kStep = 80;
  static constexpr float kSwing = kStep / 2;
  static constexpr float kSeconds = 0.5f;

  // The view's own node is the arrows' template and stays hidden.
  void Init(std::shared_ptr<const Rc::Guide> row);
  // Places the arrows again once the first arrowed target has moved or changed its size. A hidden node's behaviours
  // are not updated, so the window calls this each frame.
  void Follow();

 protected:
  void OnDestroy() override;

 private:
  void Build();
  void KillTweens();
  float ReachOfHighlight(const Node& target, int side) const;
  void KeepTheWordsAbove(const Node& arrow) const;
  float AsideOfWordsBy(const Node& target, const Node& arrow, float near) const;

  std::shared_ptr<const Rc::Guide> _config;
  std::optional<Vec3> _targetInitPos;
  float _targetInitReach = 0;
  std::vector<Tween> _tweens;
};

// The pulsing finger at the first target.
class GuideFingerView : public Component {
 public:
  static constexpr Vec2 kOffset{50, -50};

  void Init(std::shared_ptr<const Rc::Guide> row);

 protected:
  void Update() override;
  void OnDestroy() override { _tween.Kill(); }

 private:
  void Place();

  std::shared_ptr<const Rc::Guide> _config;
  Vec3 _targetInitPos{0};
  Tween _tween;
};

// The character's words, in one of the panel's slots.
class GuideNpcTextView : public Component {
 public:
  void Init(std::shared_ptr<const Rc::Guide> row);
  // At the row's height on the screen as it is now.
  void Place();

 private:
  std::shared_ptr<const Rc::Guide> _row;
};

}  // namespace RcGuide
}  // namespace velmora

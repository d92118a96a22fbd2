#pragma once

#include <optional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace velmora {

class Image;

// Flies its node along a curve, and some time after it has landed destroys it.
class EffectFly : public Component {
 public:
  struct Flight {
    // Shown at its own size; without one the node flies as it is.
    SpritePtr sprite = {};
    Vec2 srcPos{0};
    Vec2 controlPos{0};
    Vec2 destPos{0};
    // Takes the place of `destPos`, and is followed for as long as it exists.
    Ref<Node> destTransform = {};
    float time = 1;
    float scale = 1;
    float delay = 0;
    // How long it stays after landing, and whether it pops and shrinks meanwhile.
    float delayDestroy = 2;
    bool playEndScale = true;
    // Pulsed, and played, at the landing.
    Ref<Node> endTrans = {};
    std::string sound = {};
  };

  void InitData(Flight flight);
  // Ends when it has landed or is gone.
  Routine WaitFly() { return AwaitLanding(this); }
  void SetCustomParent(Node* parent) { OwnNode().SetParent(parent); }
  void StopAndDestroy();
  // Has the child "Image" show the sprite, rather than the first image below the node.
  void ChangeImage();

 protected:
  void Awake() override;

 private:
  static Routine AwaitLanding(Ref<EffectFly> fly);
  void Start() override;
  void Update() override;
  void Land();

  Flight _flight;
  Ref<Image> _image;
  float _tick = 0;
  bool _landed = false;
};

// A flying picture that is gone as soon as it lands.
class EffectDiamond : public EffectFly {
 public:
  void InitData(SpritePtr sprite, Vec2 srcPos, Vec2 controlPos, Vec2 destPos, float time = 1, float delay = 0);

 private:
  void Awake() override { ChangeImage(); }
};

}  // namespace velmora

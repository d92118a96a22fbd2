#pragma once

#include "engine/scene/component.h"

namespace velmora {

// Destroys its node a few seconds after it starts: for effects that play once.
class AutoDestroy : public Component {
 protected:
  void Start() override { OwnNode().DestroyAfter(kLifeSeconds); }

 private:
  static constexpr float kLifeSeconds = 3;
};

}  // namespace velmora

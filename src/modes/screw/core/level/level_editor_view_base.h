#pragma once

#include <any>

#include "engine/scene/component.h"

namespace velmora::ScrewScripts {

// The base of the level editor's views: one is shown with what it is to edit and told when it goes away.
class LevelEditor_ViewBase : public Component {
 public:
  virtual void OnShow([[maybe_unused]] const std::any& data) {}
  virtual void OnDestory() {}
};

}  // namespace velmora::ScrewScripts

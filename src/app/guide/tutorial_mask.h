#pragma once

#include <memory>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

class Image;
struct TableGuide;

// Darkens the screen but for a spotlight on a guide's main target, and lets only the touches on its targets through.
class TutorialMask : public Component, public HitFilter {
 public:
  void SetConfig(std::shared_ptr<const TableGuide> row);
  float GetRadius() const { return _goal.x; }
  bool CatchesTouch(Vec2 screenPoint, Camera* camera) override;

  // Where the middle of one of the row's targets shows, in pixels.
  static Vec2 ScreenPointOf(const TableGuide& row, Node& target);
  // The guide to the modes' tabs, for a player who is shown only two of them.
  static bool ShowsTwoGames(const TableGuide& row);

 private:
  void Update() override;
  void UpdateCenterAndRange(bool animate);
  void ShowSize();

  Ref<Image> _maskImage;
  std::shared_ptr<const TableGuide> _config;
  // In the row's order; empty for one that is not registered.
  std::vector<Ref<Node>> _targets;
  // Each holds the spotlight's radius, width and height.
  Vec3 _goal{0}, _current{0}, _velocity{0};
  float _untilTracking = 0;
};

}  // namespace velmora

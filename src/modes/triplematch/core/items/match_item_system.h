#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "modes/triplematch/core/items/rc_base_item.h"

namespace velmora {

// The level's items: made into the box, found from the finger's ray, pushed apart, and retired once gone.
class MatchItemSystemTM : public GlobalSystemTM<MatchItemSystemTM>, public IInitable, public IUpdatable {
 public:
  // How often the lying items are checked for having left the box.
  static constexpr float kKeepPositionSeconds = 3;

  void Init() override {}
  void Release() override;
  void Update(float deltaTime) override { KeepPositionInSceneBound(deltaTime); }

  // In creation order: lying, flying or in the bar.
  const std::vector<RcItemPtr>& Items() const { return _items; }
  // The volume of the pile's items together.
  float TotalVolume() const;
  const std::vector<RcItemPtr>& CollectedItems() const { return _collectItems; }

  // Reads the models of the layout's kinds, with the meshes and effects that they name, on other threads, so that the
  // level's items are made without reading anything. Before the level is built.
  static void PreloadKinds(const Rc::LayoutRc& layout);
  // A new item dropped into the box; null, with the error logged, when its asset is missing.
  RcItemPtr Create(int itemId);
  // Hides an item that left the game and takes it off the level's list.
  void CollectItem(const RcItemPtr& item);
  RcItemPtr FindItem(const Rigidbody* rigidbody) const;
  void Explode(Vec3 position);
  // Whether every item lying in the box rests, and none is being struck or taken out of it.
  bool PileAtRest() const;
  void KeepPositionInSceneBound(float deltaTime);
  void ResetKeepPositionTimer() { _keepPositionDeltaTime = 0; }

  RandomGenerator& Random() { return _random; }

 private:
  std::vector<RcItemPtr> _items;
  std::vector<RcItemPtr> _collectItems;
  float _keepPositionDeltaTime = 0;
  RandomGenerator _random{static_cast<int64_t>(velmora::Random::Shared().NextBits())};
};

// Where a finger's ray from the level's camera meets the item first, anywhere within about the size an item shows at
// around its middle on the screen; none when nothing of it can be seen there, as when others lie over all of it.
std::optional<Vec2> UncoveredScreenPoint(const RcItemPtr& item);

}  // namespace velmora

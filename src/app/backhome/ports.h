#pragma once

#include <optional>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/scene/component.h"

// What the way home asks of the features above it.
namespace velmora {

// The golden-tile collection, and its widget in the lobby's top bar.
struct GoldenTilesPort {
  struct Step {
    int goal = 0;
    ResData reward;
  };

  virtual ~GoldenTilesPort() = default;
  virtual bool IsOpen() const { return false; }
  virtual int GoldNum() const { return 0; }
  virtual std::optional<Step> CurrentStep() const { return std::nullopt; }
  // Moves on to the next step, and has the widget show it.
  virtual void NextReward() {}

  // It carries the widget's Animator. Empty while there is no top bar.
  virtual Ref<Node> Widget() const { return nullptr; }
  virtual void InitMoney(int value) {}
  virtual void MoneyAnim(int added, float seconds) {}
  virtual void SetGetRewardAction(Action<> claim) {}
};
inline Port<GoldenTilesPort> goldenTiles{"GoldenTiles"};

}  // namespace velmora

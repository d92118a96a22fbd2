#pragma once

#include <optional>

#include "economy/core/resource_id.h"
#include "engine/scene/component.h"
#include "engine/tweens/tween.h"

namespace velmora {

class Button;
class Lives;
class LocalizeTextMeshProUGUI;

// Drives a row of currency bars, laid out as the template CurrencyBars: coins, lives, keys and collect keys. Another
// mode's row derives from it.
class UIResourcesGroupController : public Component {
 public:
  enum class EnergyShowType { Times, Infinite, NextAddCountDown, None };

  // Binds the "+" buttons.
  virtual void InitForHomeUI();
  void Show();
  void Hide() {}
  virtual void UpdateUI();
  // Counts down from what the wallet holds.
  void MoneyAnim(ResourceId resId, int subNum, float time);
  void InitMoney(ResourceId resId, int money);
  void UpdateInfiniteEnergy();

 protected:
  struct Currencies {
    ResourceId coin;
    ResourceId energy;
    ResourceId unlimitedEnergy;
    ResourceId key;
  };

  virtual Currencies Shown() const;
  virtual const Lives& GetLives() const;
  // While this holds, what the wallet gains is counted at once.
  virtual bool InLevel() const;

  void Awake() override;
  void OnEnable() override { StartRoutine(RefreshEverySecond()); }
  // The "+" button at that path plays the click and, unless a guide shows, opens its window.
  Ref<Button> BindAdd(std::string_view path, void (*open)());
  void UpdateInLevel();

  // Keeps the energy's "+" hidden: its shop is open, or it is the shop's own row.
  bool isOpenShop = false;

 private:
  Routine RefreshEverySecond();
  void ShowLives(const Lives& lives);
  void ShowUnlimitedLives(int64_t millisecondsLeft);
  void FitEnergyTime(bool overThePlus);
  Ref<LocalizeTextMeshProUGUI> TextOf(ResourceId resId) const;

  EnergyShowType _energyShowType = EnergyShowType::None;
  // Where the layout ends the lives' words, beside the "+".
  std::optional<float> _energyTimeRight;
};

}  // namespace velmora

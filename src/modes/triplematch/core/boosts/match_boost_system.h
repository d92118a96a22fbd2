#pragma once

#include "economy/items/item_config.h"
#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

// The boosts of a running level: magnet, broom, windmill, freeze, clock and lightning, applied when an item is used.
class MatchBoostSystemTM : public GlobalSystemTM<MatchBoostSystemTM>, public IInitable {
 public:
  void Init() override;
  void Release() override;

  void OnBoostUseEvt(const BaseEvent& evt);
  bool HaveInfinite(const ItemConfig& item) const;

  void UseMagnet(const ItemConfig& item);
  void UseBroom(const ItemConfig& item);
  void UseWindmill(const ItemConfig& item);
  void UseFrozen(const ItemConfig& item);
  void UseLighting(const ItemConfig& item);
  void UseClock(const ItemConfig& item);

  // Whether a magnet would pull something that fits now: refused only before the running one has pulled.
  bool CanUseMagnetIgnoreInterval() const;
  bool CanUseMagnet(const ItemConfig& item) const;
  bool CanUseBroom(const ItemConfig& item) const;
  bool CanUseWindmill(const ItemConfig& item) const { return !windmilling; }
  bool CanUseFrozen(const ItemConfig& item) const;
  // The target the magnet completes next, and how many it pulls; both 0 without a target.
  void GetMagnetInfo(int& targetId, int& targetCnt) const;

  bool magneting = false, magnetingPre = false, brooming = false, windmilling = false, frozening = false;

 private:
  bool MagnetFits() const;
  static Routine Magnet(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item);
  static Routine Broom(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item);
  static Routine Windmill(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item);
  static Routine Frozen(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item);
  static Routine Lighting(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item);

  EventSubscriptions _listening;
};

}  // namespace velmora

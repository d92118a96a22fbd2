/*
 * Announces that the amount of one resource has changed, with hints for the bar that shows it.
 */
#pragma once

#include "economy/core/resource_id.h"
#include "framework/events/base_event.h"

namespace velmora {

// The screen whose currency bar shows a change.
NAMED_ENUM(ResHostUI, None, Shop, MainUI, LevelWinUI, BeginnerHelp, DailyLoginMission, Gacha);

// Every instance goes out under the same name, so a listener tells the currencies apart by
// CurrencyId.
struct ResChangeEvent : BaseEvent {
  static constexpr char kName[] = "CURRENCY_CHANGED";
  ResChangeEvent(ResourceId currency, ResHostUI host, int ignoreNumber = 0, bool animate = true)
      : BaseEvent(kName), CurrencyId(currency), FlyUI(host), IgnoreNumber(ignoreNumber), AnimateChange(animate) {}

  ResourceId CurrencyId;
  ResHostUI FlyUI;
  int IgnoreNumber;
  bool AnimateChange;
};

}  // namespace velmora

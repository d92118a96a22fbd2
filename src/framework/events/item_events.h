#pragma once

#include <cstdint>

#include "framework/events/base_event.h"
#include "framework/events/event_enum.h"

// What the shops and the item model publish on the global bus.
namespace velmora {

struct IAPGetPaidEvent : BaseEvent {
  explicit IAPGetPaidEvent(int productId = 0) : BaseEvent(EventEnum::IAP_ITEM_GET_PAID), ProductID(productId) {}

  int ProductID;
};

struct ItemDurationUpdateEvent : BaseEvent {
  static constexpr char kName[] = "ItemDurationUpdate";
  ItemDurationUpdateEvent(int id, uint64_t timestamp) : BaseEvent(kName), Id(id), Timestamp(timestamp) {}

  int Id;
  uint64_t Timestamp;
};

struct ItemMaxUpdateEvent : BaseEvent {
  static constexpr char kName[] = "ItemMaxUpdate";
  ItemMaxUpdateEvent(int id, int max) : BaseEvent(kName), Id(id), Max(max) {}

  int Id;
  int Max;
};

// In this and the next, `Count` is the count after the change.
struct ItemUpdateEvent : BaseEvent {
  static constexpr char kName[] = "ItemUpdate";
  ItemUpdateEvent(int id, int delta, int count) : BaseEvent(kName), Id(id), Delta(delta), Count(count) {}

  int Id;
  int Delta;
  int Count;
};

struct ItemChangeEvent : BaseEvent {
  static constexpr char kName[] = "ItemChange";
  ItemChangeEvent(int id, int delta, int count) : BaseEvent(kName), Id(id), Delta(delta), Count(count) {}

  int Id;
  int Delta;
  int Count;
};

// The 3D mode's lives after a change: `ChangedNumber` is 0 when only their unlimited time began or ran out.
struct EnergyChangedEvent : BaseEvent {
  static constexpr char kName[] = "ENERGY_CHANGED";
  EnergyChangedEvent(bool isUnlimited, int curNum, int changedNum)
      : BaseEvent(kName), IsEnergyUnlimited(isUnlimited), CurrentNumber(curNum), ChangedNumber(changedNum) {}

  bool IsEnergyUnlimited;
  int CurrentNumber;
  int ChangedNumber;
};

}  // namespace velmora

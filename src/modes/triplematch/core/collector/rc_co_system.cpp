/*
 * Keeps the bar's slots and moves items into, along and out of them. Collect asks CollectCore for
 * a new arrangement, adopts it at once and then starts the flights, so the slots run ahead of what
 * is seen. When the last item of a request lands, Landed either reports a full bar, clears a boost
 * item or merges triples. Both kinds of removal free their slots first, play their animation and
 * end in OnRemoveFinish, which closes the gaps. Flight and removal callbacks hold the system
 * weakly and do nothing once it is gone or disabled.
 */
#include "modes/triplematch/core/collector/rc_co_system.h"

#include <algorithm>

#include "economy/items/item_model.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/model/rc_model.h"

namespace velmora {
namespace {

using State = RcBaseItem::OperStateType;

EventDispatcher& Bus() { return EventDispatcher::Instance(); }

// Compares pointers, not kinds, so two items with the same id are told apart. Gives -1 for null or
// an item not in the bar.
int SlotOf(const RcCoSystem::Bar& bar, const RcBaseItem* item) {
  if (!item) return -1;
  for (int i = 0; i < RcCoSystem::kSlots; ++i) {
    if (bar[i].get() == item) return i;
  }
  return -1;
}

void Retire(const RcItemPtr& item) {
  if (MatchItemSystemTM::HasInstance()) MatchItemSystemTM::Instance().CollectItem(item);
}

}  // namespace

// The kind is read from the first item, so a request must hold one kind only. Adding a B to A B B
// C finds the last B in slot 1 counted from the left as slot 2, pushes C from slot 3 to 4 and puts
// the new B in slot 3.
void RcCoSystem::CollectCore(const Bar& bar, const std::vector<RcItemPtr>& items, Bar& changedCollectItems,
                             std::vector<RcItemPtr>& needMoveItems) {
  changedCollectItems = bar;
  needMoveItems.clear();
  if (items.empty()) return;
  const int id = items.front()->Id();
  Bar& slots = changedCollectItems;
  // Undoes a request that ran out of room partway, when earlier items have already been placed in
  // the copy.
  const auto noRoom = [&] {
    needMoveItems.clear();
    changedCollectItems = bar;
  };

  int same = -1;
  for (int i = kSlots - 1; i >= 0; --i) {
    if (slots[i] && slots[i]->Id() == id) {
      same = i;
      break;
    }
  }
  if (same >= 0) {
    int p = same;
    // Walks the request backwards, each item going one slot further right, so x and y placed after
    // a B stand as B, y, x. An item on the right may be pushed, and listed, more than once.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      // The last of the kind fills the final slot, so nothing can go to its right, even if there
      // is a gap on the left.
      if (p >= kSlots - 1) return noRoom();
      ++p;
      // The nearest gap at or after the wanted slot absorbs the push, and items beyond that gap
      // stay put. The shift then runs from right to left so that no item is overwritten.
      int j = p;
      while (j < kSlots && slots[j]) ++j;
      if (j == kSlots) return noRoom();
      for (int k = j - 1; k >= p; --k) {
        slots[k + 1] = slots[k];
        needMoveItems.push_back(slots[k + 1]);
      }
      slots[p] = *item;
      needMoveItems.push_back(*item);
    }
    return;
  }

  // Without its kind in the bar a request goes after the last filled slot. Gaps further left, open
  // while a removal plays, are not used.
  if (slots[kSlots - 1]) return noRoom();
  int p = 0;
  for (int i = kSlots - 1; i >= 0; --i) {
    if (slots[i]) {
      p = i + 1;
      break;
    }
  }
  // With slots 0 to 4 filled p is 5: two items end in slot 6 and fit, while three would need slot
  // 7 and are refused.
  if (p + static_cast<int>(items.size()) - 1 >= kSlots) return noRoom();
  for (const auto& item : items) {
    slots[p++] = item;
    needMoveItems.push_back(item);
  }
}

bool RcCoSystem::CanCollect(const std::vector<RcItemPtr>& items) const {
  if (items.empty()) return false;
  Bar changed;
  std::vector<RcItemPtr> moving;
  CollectCore(CollectItems, items, changed, moving);
  // A successful placement lists at least the placed items, so an empty list means no room.
  return !moving.empty();
}

void RcCoSystem::ReseatLanded() {
  for (const RcItemPtr& item : CollectItems) {
    // Those on their way land in the slots as they now stand.
    if (item && item->OperState == RcBaseItem::OperStateType::Collector && !item->IsMoving()) item->StartBobbing();
  }
}

Vec3 RcCoSystem::SlotPos(int index) const {
  if (!MatchEnvSystemTM::HasInstance()) return Vec3(0);
  return MatchEnvSystemTM::Instance().CollectorPos[std::clamp(index, 0, kSlots - 1)];
}

void RcCoSystem::Collect(const std::vector<RcItemPtr>& items, bool hit, bool effect, float time, Ease ease) {
  if (items.empty()) return;
  Bar changed;
  std::vector<RcItemPtr> moving;
  CollectCore(CollectItems, items, changed, moving);
  if (moving.empty()) {
    if (hit) {
      for (const auto& item : items) item->Hit();
    }
    return;
  }
  // Adopted before any flight starts, so the slots are reserved and a further request during the
  // flight is arranged around them.
  CollectItems = changed;
  for (const auto& item : moving) {
    const auto requested = std::find(items.begin(), items.end(), item);
    const int requestIndex = requested == items.end() ? -1 : static_cast<int>(requested - items.begin());
    const int slot = std::max(SlotOf(CollectItems, item.get()), 0);
    // Not in the request, so this item was already in the bar and merely slides to its new slot.
    if (requestIndex < 0) {
      item->DOMove(SlotPos(slot), 0.1f, {}, Ease::Linear);
      continue;
    }
    if (effect) CreateAdsVFX(item);
    DoCollectMovePos(item, slot, time, requestIndex, static_cast<int>(items.size()), ease);
    // Counted when the flight starts, not on landing; the broom sends +1 to reverse it.
    Bus().DispatchEvent(MatchTripleEvent(item->Id(), -1));
  }
}

// Switches off physics and the collider before the flight, so the pile no longer acts on the item.
// The SceneToCollector state then hides it from boosts that search the scene and from RemoveTriple
// until it lands.
void RcCoSystem::DoCollectMovePos(const RcItemPtr& tempItem, int collectorIndex, float time, int itemIndex, int useCnt,
                                  Ease ease) {
  tempItem->DisbaleGravity();
  tempItem->SleepPhysic();
  tempItem->DisableCollider();
  tempItem->DOScale(Vec3(0.5f), 0.1f, {}, Ease::Linear);
  Quat camera = Quat(1, 0, 0, 0);
  if (MatchEnvSystemTM::HasInstance() && MatchEnvSystemTM::Instance().tMatchCamera) {
    camera = MatchEnvSystemTM::Instance().tMatchCamera->GetNode()->Rotation();
  }
  tempItem->DORotate(tempItem->GetLayRot(camera), 0.1f, {}, Ease::Linear);
  tempItem->OperState = State::SceneToCollector;
  const std::weak_ptr<RcBaseItem> weak = tempItem;
  tempItem->DOMove(
      SlotPos(collectorIndex), time,
      [system = weak_from_this(), weak, itemIndex, useCnt] {
        const auto self = system.lock();
        const auto item = weak.lock();
        if (!self || !self->Enable || !item || !item->obj()) return;
        // The slot is looked up again on arrival, since a later request or a closed gap may have
        // moved the item's place during the flight. A short dip follows, and landing counts from
        // its end.
        const Vec3 slot = self->SlotPos(self->GetItemIndex(item.get()));
        item->obj()->SetPosition(slot);
        item->DOMove(slot - Vec3(0, 0.2f, 0), 0.05f, [system, weak, itemIndex, useCnt] {
          const auto again = system.lock();
          const auto landed = weak.lock();
          if (again && again->Enable && landed) again->Landed(landed, itemIndex, useCnt);
        });
      },
      ease);
}

void RcCoSystem::Landed(const RcItemPtr& item, int itemIndex, int useCnt) {
  item->OperState = State::Collector;
  // Only the last item of a request settles the bar. When a magnet pulls two, the first just
  // becomes Collector and the second triggers the merge.
  if (itemIndex + 1 != useCnt) return;
  // CanRemove goes first, so seven filled slots that hold a triple or a boost item are not
  // reported as out of space.
  if (!CanRemove() && !LeftSpace()) {
    // A bar is reported full once for each filling. An item already flying to its last slot when another filled it
    // lands in the same full bar: reporting it again would ask a second time for the continue just taken, while the
    // broom that continue paid for is about to empty the bar.
    if (!_reportedFull) {
      _reportedFull = true;
      Bus().DispatchEvent(TMatchEvents::kSpaceout);
    }
  } else if (IsBoost(*item)) {
    RemoveBoost(item);
  } else {
    RemoveTriple();
  }
  SendItemChangeEvent();
}

void RcCoSystem::RemoveTriple() {
  for (int i = 0; i + 2 < kSlots; ++i) {
    const RcItemPtr left = CollectItems[i], centre = CollectItems[i + 1], right = CollectItems[i + 2];
    if (!left || !centre || !right) continue;
    if (left->Id() != centre->Id() || left->Id() != right->Id()) continue;
    // Kinds alone are not enough: a run with an item still in flight waits until a later landing
    // calls this again.
    if (left->OperState != State::Collector || centre->OperState != State::Collector ||
        right->OperState != State::Collector) {
      continue;
    }
    RcModel::Instance().PlaySound("Yx_Matche");
    for (const auto& item : {left, centre, right}) item->OperState = State::Triple;
    // Freed before the animation, so the same run cannot merge twice. The callbacks below keep the
    // three items alive after the bar lets go of them.
    CollectItems[i] = CollectItems[i + 1] = CollectItems[i + 2] = nullptr;
    const Vec3 middle = SlotPos(i + 1);
    if (left->obj()) left->obj()->SetPosition(SlotPos(i));
    left->DOMove(middle, 0.2f, {}, Ease::InBack);
    if (right->obj()) right->obj()->SetPosition(SlotPos(i + 2));
    // Both outer items take 0.2 seconds to reach the centre, so the right one's callback serves
    // for the pair. The centre item is retired last, once it has shrunk, and then the gaps close.
    right->DOMove(
        middle, 0.2f,
        [system = weak_from_this(), left, centre, right] {
          if (const auto self = system.lock(); !self || !self->Enable) return;
          if (MatchEnvSystemTM::HasInstance() && centre->obj()) {
            MatchEnvSystemTM::Instance().ShowEffectOnUi(kMergeEffect, centre->obj()->Position(), kEffectSeconds);
          }
          Retire(left);
          Retire(right);
          centre->DOScale(Vec3(1), 0.15f, {}, Ease::Linear);
          centre->DOScale(Vec3(0), 0.1f, [system, centre] {
            const auto self = system.lock();
            if (!self || !self->Enable) return;
            Retire(centre);
            self->OnRemoveFinish();
          });
        },
        Ease::InBack);
  }
}

// Looks at kinds and not at landing states, so it is already true while part of a triple is still
// flying. A boost item anywhere in the bar also counts, as it will clear itself.
bool RcCoSystem::CanRemove() const {
  for (int i = 0; i + 2 < kSlots; ++i) {
    const auto& a = CollectItems[i];
    const auto& b = CollectItems[i + 1];
    const auto& c = CollectItems[i + 2];
    if (a && b && c && a->Id() == b->Id() && a->Id() == c->Id()) return true;
  }
  return std::any_of(CollectItems.begin(), CollectItems.end(),
                     [](const RcItemPtr& item) { return item && IsBoost(*item); });
}

bool RcCoSystem::LeftSpace() const {
  return std::any_of(CollectItems.begin(), CollectItems.end(), [](const RcItemPtr& item) { return !item; });
}

int RcCoSystem::GetItemIndex(const RcBaseItem* item) const {
  const int slot = SlotOf(CollectItems, item);
  return slot < 0 ? kSlots - 1 : slot;
}

void RcCoSystem::RemoveBoost(const RcItemPtr& baseItem) {
  RcModel::Instance().PlaySound("Yx_Matche");
  if (const auto config = ItemModel::Instance().GetConfigById(baseItem->Cfg().BoosterId)) {
    CreateRemoveBoostVfx(*baseItem, *config);
  }
  // The slot is remembered before it is cleared, because the event sent after the animation
  // reports it. An item not in the bar is reported as slot 0.
  int index = SlotOf(CollectItems, baseItem.get());
  if (index >= 0) {
    baseItem->OperState = State::Triple;
    CollectItems[index] = nullptr;
  } else {
    index = 0;
  }
  baseItem->DOScale(Vec3(1), 0.125f, {}, Ease::Linear);
  baseItem->DOScale(Vec3(0), 0.1f, [system = weak_from_this(), baseItem, index] {
    const auto self = system.lock();
    if (!self || !self->Enable) return;
    Bus().DispatchEvent(MatchTripleBoostEvent(baseItem->Id(), index));
    Retire(baseItem);
    self->OnRemoveFinish();
    // Sent last, so the boost acts on a bar that has already dropped this item and closed up.
    Bus().DispatchEvent(GameItemUseEvent(baseItem->Cfg().BoosterId));
  });
}

// Goes left to right and moves each item to the lowest empty slot, which keeps the order: A in
// slot 0 with B and C in 4 and 5 becomes A, B, C in 0 to 2.
void RcCoSystem::OnRemoveFinish() {
  for (int i = 1; i < kSlots; ++i) {
    if (!CollectItems[i]) continue;
    for (int j = 0; j < i; ++j) {
      if (CollectItems[j]) continue;
      CollectItems[j] = std::move(CollectItems[i]);
      CollectItems[i] = nullptr;
      CollectItems[j]->DOMove(SlotPos(j), 0.1f, {}, Ease::Linear);
      break;
    }
  }
  SendItemChangeEvent();
}

void RcCoSystem::SendItemChangeEvent() {
  const int count = static_cast<int>(
      std::count_if(CollectItems.begin(), CollectItems.end(), [](const RcItemPtr& item) { return item != nullptr; }));
  // Cleared before the event goes out, so a bar that fills again afterwards can be reported anew.
  if (count < kSlots) _reportedFull = false;
  Bus().DispatchEvent(MatchCollectorItemChange(count));
}

Ref<Node> RcCoSystem::CreateAdsVFX(const RcItemPtr& tempItem) {
  return tempItem && tempItem->obj() ? MatchEnvSystemTM::AttachEffect(kPullEffect, *tempItem->obj()) : nullptr;
}

// Lightning and clock have bursts of their own, and other types share the special one. Without the
// environment or a body to place it at, there is no burst and the result is null.
Ref<Node> RcCoSystem::CreateRemoveBoostVfx(const RcBaseItem& baseItem, const ItemConfig& cfg) {
  if (!MatchEnvSystemTM::HasInstance() || !baseItem.obj()) return nullptr;
  const ItemModel& items = ItemModel::Instance();
  const std::string_view effect = items.IsItemType(cfg.Id, ItemType::Lighting) ? "RcEfx_VFX_LIGHTCLEAR"
                                  : items.IsItemType(cfg.Id, ItemType::Clock)  ? "RcEfx_VFX_TIMECLEAR"
                                                                               : "RcEfx_VFX_SPECIALCLEAR";
  return MatchEnvSystemTM::Instance().ShowEffectOnUi(effect, baseItem.obj()->Position(), kEffectSeconds);
}

}  // namespace velmora

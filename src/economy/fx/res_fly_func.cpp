/*
 * Keeps, for each item id, a list of screen places with their callbacks, and sends won items to
 * the newest place that still exists. A flight first tells its target the count, so that it can
 * hold it back, then reports the landings to it, and at the end gives the count to whichever place
 * is newest by then.
 */
#include "economy/fx/res_fly_func.h"

#include "framework/core/debug_util.h"

namespace velmora {

void ResFlyFunc::RegisterFlyTo(int id, Node* tra, Action<int> callback, Action<> onArrive, Action<int> preCallBack) {
  TryAdd(_flyTo, id, {tra, std::move(callback), std::move(onArrive), std::move(preCallBack)});
}

void ResFlyFunc::UnregisterFlyTo(int id, Node* tra, const Action<int>& callback) {
  TryRemove(_flyTo, id, {tra, callback, {}, {}});
}

void ResFlyFunc::RegisterFlyOut(int id, Node* tra, Action<int> callback) {
  TryAdd(_flyOut, id, {tra, std::move(callback), {}, {}});
}

void ResFlyFunc::UnregisterFlyOut(int id, Node* tra, const Action<int>& callback) {
  TryRemove(_flyOut, id, {tra, callback, {}, {}});
}

void ResFlyFunc::TryAdd(Places& places, int id, ItemFlyData place) {
  auto& list = places[id];
  if (std::ranges::count(list, place) > 0)
    return DebugUtil::LogWarning("The fly place of item {0} is registered already", id);
  list.push_back(std::move(place));
}

void ResFlyFunc::TryRemove(Places& places, int id, const ItemFlyData& place) {
  if (std::erase(places[id], place) == 0) DebugUtil::LogWarning("The fly place of item {0} is not registered", id);
}

// Places whose node is gone are dropped first. The result is a copy, so it stays valid when
// callbacks register or remove places.
std::optional<ResFlyFunc::ItemFlyData> ResFlyFunc::FindTarget(int id) {
  auto& targets = _flyTo[id];
  std::erase_if(targets, [](const ItemFlyData& target) { return !target.node; });
  return targets.empty() ? std::nullopt : std::optional(targets.back());
}

void ResFlyFunc::PlayItemAdd(int id, int count, Node* from, Action<> onComplete) {
  const auto target = IfItemOnBar && from && count > 0 ? FindTarget(id) : std::nullopt;
  if (!target) return onComplete();

  target->preCallBack(count);
  IfItemOnBar->PlayItemFlyAnimation(id, count, from, target->node, target->onArrive, [id, count, onComplete] {
    // Windows may have come and gone during the flight.
    if (const auto newest = Instance().FindTarget(id)) newest->callback(count);
    onComplete();
  });
}

}  // namespace velmora

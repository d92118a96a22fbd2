/*
 * Compares callbacks and keeps the listener lists behind Multicast. Each change builds a new list
 * and swaps it in, so a call under way goes on with the old one.
 */
#include "engine/core/callback.h"

#include <algorithm>

namespace velmora {

bool detail::SameCallback(const CallbackBody* a, const CallbackBody* b) {
  if (a == b) return true;
  // A zero key identifies no function, so two separately made lambdas are never equal, only copies
  // that share one body.
  return a && b && a->key != FunctionKey{} && a->key == b->key && a->owner.SameOwner(b->owner);
}

void ListenerList::AddBody(const std::shared_ptr<detail::CallbackBody>& body) {
  if (!body) return;
  Listeners next = _listeners ? *_listeners : Listeners();
  // Listeners whose owner is gone are dropped here, when another is added.
  std::erase_if(next, [](const auto& listener) { return listener->owner.Ended(); });
  next.push_back(body);
  _listeners = std::make_shared<Listeners>(std::move(next));
}

bool ListenerList::RemoveBody(const detail::CallbackBody* body) {
  if (!ContainsBody(body)) return false;
  Listeners next = *_listeners;
  const auto last = std::find_if(next.rbegin(), next.rend(),
                                 [body](const auto& listener) { return detail::SameCallback(listener.get(), body); });
  // A reverse iterator's base lies one past its element, hence the step: removing A from A, B, A
  // erases index 2. The check above ensures that a match exists.
  next.erase(std::next(last).base());
  _listeners = std::make_shared<Listeners>(std::move(next));
  return true;
}

bool ListenerList::ContainsBody(const detail::CallbackBody* body) const {
  return _listeners && std::ranges::any_of(*_listeners, [body](const auto& listener) {
           return detail::SameCallback(listener.get(), body);
         });
}

void ListenerList::RemoveOwner(const Lifetime& owner) {
  // Listeners without an owner also have a null address, so a null owner would otherwise match
  // them.
  if (!_listeners || !owner.Address()) return;
  Listeners next = *_listeners;
  std::erase_if(next, [&](const auto& listener) { return listener->owner.SameOwner(owner); });
  _listeners = std::make_shared<Listeners>(std::move(next));
}

int ListenerList::Count() const {
  if (!_listeners) return 0;
  return static_cast<int>(std::ranges::count_if(*_listeners, [](const auto& each) { return !each->owner.Ended(); }));
}

}  // namespace velmora

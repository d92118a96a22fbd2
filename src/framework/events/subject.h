#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/callback.h"
#include "framework/core/singleton.h"

// The typed events by which the service layer reports to the game. An event is both the message and the list of those
// who will get it:
//   EventManager::Instance().Trigger<ProfileReplacedEvent>().Data(true).Trigger();
namespace velmora {

class ISubject {
 public:
  virtual ~ISubject() = default;
  virtual void Trigger() = 0;
};

template <class T>
class Subject;

// A handler that has been freed is no longer notified, even if it never unsubscribed.
template <class T>
class IEventHandler {
 public:
  IEventHandler() = default;
  IEventHandler(const IEventHandler&) = delete;
  IEventHandler& operator=(const IEventHandler&) = delete;
  virtual ~IEventHandler() { *_link = nullptr; }

  virtual void OnNotify(const T& message) = 0;

 private:
  friend class Subject<T>;
  std::shared_ptr<IEventHandler*> _link = std::make_shared<IEventHandler*>(this);
};

template <class T>
class EventFunctor : public IEventHandler<T> {
 public:
  explicit EventFunctor(Action<const T&> functor) : _functor(std::move(functor)) {}

  void OnNotify(const T& message) override {
    if (_functor) _functor(message);
  }

 private:
  Action<const T&> _functor;
};

// Hands the subject to the EventSpawner.
void SpawnInMainThread(std::shared_ptr<ISubject> subject);

// The base of the event class T.
template <class T>
class Subject : public ISubject {
 public:
  // A handler is held once, however often it subscribes.
  bool Subscribe(IEventHandler<T>* handler) { return Add(handler, nullptr); }
  bool Subscribe(const std::shared_ptr<EventFunctor<T>>& functor) { return Add(functor.get(), functor); }

  bool Unsubscribe(IEventHandler<T>* handler) {
    std::erase_if(_handlers, [handler](const Subscription& held) { return *held.link == handler; });
    return true;
  }

  // An exception from a handler passes to the publisher, and later handlers miss the event.
  void Trigger() override {
    for (const Subscription& held : std::vector(_handlers)) Notify(*held.link);
  }

  void Notify(IEventHandler<T>* handler) {
    if (handler) handler->OnNotify(static_cast<const T&>(*this));
  }

  void TriggerInMainThread() { SpawnInMainThread(std::make_shared<T>(static_cast<const T&>(*this))); }

  // An event without data for the same handlers.
  T Clone() const {
    T event;
    static_cast<Subject&>(event)._handlers = _handlers;
    return event;
  }

 private:
  struct Subscription {
    std::shared_ptr<IEventHandler<T>*> link;
    std::shared_ptr<void> owned;
  };

  bool Add(IEventHandler<T>* handler, std::shared_ptr<void> owned) {
    const auto same = [handler](const Subscription& held) { return *held.link == handler; };
    if (handler && std::ranges::none_of(_handlers, same)) _handlers.push_back({handler->_link, std::move(owned)});
    return true;
  }

  std::vector<Subscription> _handlers;
};

// Keeps the subscribers of each event type.
class SubjectAggregation {
 public:
  template <class T>
  bool Subscribe(IEventHandler<T>* handler) {
    return Template<T>().Subscribe(handler);
  }

  // The result is the handle to unsubscribe with; the subscription does not depend on its being kept.
  template <class T>
  std::shared_ptr<EventFunctor<T>> Subscribe(std::type_identity_t<Action<const T&>> callback) {
    auto functor = std::make_shared<EventFunctor<T>>(std::move(callback));
    Template<T>().Subscribe(functor);
    return functor;
  }

  template <class T>
  bool Unsubscribe(IEventHandler<T>* handler) {
    return Template<T>().Unsubscribe(handler);
  }

  template <class T>
  bool Unsubscribe(const std::shared_ptr<EventFunctor<T>>& functor) {
    return Template<T>().Unsubscribe(functor.get());
  }

  // A fresh event for those subscribed now. Nobody hears of it until its own Trigger is called.
  template <class T>
  [[nodiscard]] T Trigger() {
    return Template<T>().Clone();
  }

 private:
  template <class T>
  Subject<T>& Template() {
    std::unique_ptr<ISubject>& subject = _templates[typeid(T)];
    if (!subject) subject = std::make_unique<T>();
    return static_cast<Subject<T>&>(*subject);
  }

  std::map<std::type_index, std::unique_ptr<ISubject>> _templates;
};

// The app-wide registry. Main thread only.
class EventManager : public SubjectAggregation, public Singleton<EventManager> {};

}  // namespace velmora

#pragma once

#include "engine/scene/component.h"
#include "framework/events/subject.h"

namespace velmora {

// Gives one node a registry of typed events of its own.
class SceneSubject : public Component, public SubjectAggregation {
 public:
  template <class T>
  [[nodiscard]] T Notification() {
    return Trigger<T>();
  }
};

// The same through the node. Without a node or its SceneSubject they warn, and nobody is subscribed or notified.
namespace SceneObject_SceneSubject {

Ref<SceneSubject> SubjectOf(Node* node);

template <class T>
[[nodiscard]] T Notification(Node* node) {
  const Ref<SceneSubject> subject = SubjectOf(node);
  return subject ? subject->Notification<T>() : T();
}

template <class T>
bool Subscribe(Node* node, IEventHandler<T>* handler) {
  const Ref<SceneSubject> subject = SubjectOf(node);
  return subject && subject->Subscribe<T>(handler);
}

template <class T>
bool Unsubscribe(Node* node, IEventHandler<T>* handler) {
  const Ref<SceneSubject> subject = SubjectOf(node);
  return subject && subject->Unsubscribe<T>(handler);
}

}  // namespace SceneObject_SceneSubject
}  // namespace velmora

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component_class.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_fields.h"

namespace velmora {

// A piece of behaviour on a node, made by Node::Add. It has no node yet in its constructor: set it up in Awake.
//
//   class Chest : public Component {
//    public:
//     FIELDS(Chest, _openSeconds, _lid);  // Set from a layout, animated by clips, copied by Clone.
//     METHODS(Chest, OnLidOpen);          // Called by buttons and clip events.
//
// RegisterComponent<Chest>() lets layouts and Node::Add("Chest") name the class.
class Component : public Object, public RoutineHost {
 public:
  static void DescribeFields(FieldBuilder<Component>) {}
  static void DescribeMethods(MethodTable&) {}

  Ref<Node> GetNode() const { return _node; }
  // The same without the handle, for the moment at hand.
  Node& OwnNode() const { return *_node; }
  // The node's rectangle, which is added if it has none.
  Ref<RectTransform> GetRect() const { return _node->GetRect(); }
  const ComponentClass& Class() const { return *_class; }
  // The address that Class().fields expects.
  void* WholeObject() { return dynamic_cast<void*>(this); }

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return _running; }
  // Of the node.
  void SetActive(bool active) { _node->SetActive(active); }

  template <class T>
  Ref<T> Get() const {
    return _node->Get<T>();
  }
  template <class T>
  Ref<T> GetInChildren(bool includeInactive = false) const {
    return _node->GetInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<Ref<T>> GetAllInChildren(bool includeInactive = false) const {
    return _node->GetAllInChildren<T>(includeInactive);
  }
  template <class T>
  Ref<T> GetInParent(bool includeInactive = false) const {
    return _node->GetInParent<T>(includeInactive);
  }
  Ref<Node> Find(std::string_view path) const { return _node->Find(path); }
  template <class T>
  Ref<T> Find(std::string_view path) const {
    return _node->Find<T>(path);
  }
  Ref<Node> Child(std::string_view path) const { return _node->Child(path); }
  template <class T>
  Ref<T> Child(std::string_view path) const {
    return _node->Child<T>(path);
  }

  // Runs the routine to its first wait. It stops when the node is deactivated or this component destroyed, but not
  // when it is disabled. On an inactive node nothing starts, and a warning is logged.
  RoutineHandle StartRoutine(Routine routine);
  // Also empties the handle.
  static void StopRoutine(RoutineHandle& routine);
  void StopAllRoutines();

  // Calls after scaled seconds. Only CancelCalls, their handle and this component's destruction stop them.
  RoutineHandle CallAfter(float seconds, Action<> action);
  RoutineHandle CallRepeating(float firstSeconds, float everySeconds, Action<> action);
  void CancelCalls();
  // Those made with an equal Bind.
  void CancelCalls(const Action<>& action);
  bool HasCalls() const;

  // False when the class lists no such method.
  bool CallMethod(std::string_view name, const Args& args = {});

  // Both remove this component alone and leave the node.
  void DestroyComponent();
  void DestroyComponentNow();

  // A clip has just written to declared fields.
  virtual void OnFieldsChanged() {}

 protected:
  Component() = default;

  // Once, when the node is first active, even if the component is disabled.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Once, before the first update.
  virtual void Start() {}
  virtual void OnDisable() {}
  // Only if it has woken. Refs to it and to its node still hold.
  virtual void OnDestroy() {}

  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

  // These three reach every component that has woken. The first also tells of a change further up.
  virtual void OnParentChanged() {}
  // A child came, went or changed its place.
  virtual void OnChildrenChanged() {}
  // The size or the pivot of the node's rectangle changed.
  virtual void OnRectChanged() {}

  // For state that is not a declared field. Runs on the copy, after the fields are copied and before it wakes.
  virtual void OnCloned(const Component& /*original*/) {}

 private:
  friend class Engine;
  friend class HookList;
  friend class Node;
  friend class RectTransform;

  enum FrameHook { kStart, kFixedUpdate, kUpdate, kLateUpdate, kFrameHookCount };

  // To be overridden like the others. These defaults take the component off the frame's lists, which is why an
  // override cannot call them.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();

  void SyncWithNode();
  void SetRunning(bool running);
  void RunHook(void (Component::*hook)(), const char* name);
  void ReportCaught(const char* hook) const;
  std::string DescribeHost() const override;
  void Finish();

  Node* _node = nullptr;
  const ComponentClass* _class = nullptr;
  int _hookSlots[kFrameHookCount] = {-1, -1, -1, -1};
  bool _hookUnused[kFrameHookCount] = {};
  bool _enabled = true;
  bool _awake = false;
  bool _started = false;
  bool _running = false;
  bool _finishing = false;
};

}  // namespace velmora

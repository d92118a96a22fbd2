#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace velmora {

class ICustomState {
 public:
  virtual ~ICustomState() = default;

  virtual std::string Name() const = 0;
  virtual std::string HierachicalName() const = 0;
  virtual std::string OwnerName() const = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  // The machine was asked for "this::newState".
  virtual void OnStateChange(const std::string& newState) = 0;
  virtual void Update() = 0;
  virtual void FixedUpdate() = 0;
};

// Walks a component through named phases. A change is asked for at any time and made at the start of the next Update.
class HierarchicalStateMachine {
 public:
  // The owner's name is for messages only.
  HierarchicalStateMachine(bool enableDebug, std::string owner);

  // Enters the default state at once. Two states of one name throw std::invalid_argument.
  void Init(const std::vector<std::shared_ptr<ICustomState>>& states, const std::string& defaultState);
  // With `overwriteFlag` false, later requests are rejected until this one has been carried out.
  void ChangeState(const std::string& stateName, bool overwriteFlag = true);
  void ForceChangeState(const std::string& stateName);
  void CleanPendingState();
  void Update();
  void FixedUpdate();

  ICustomState* GetStateByName(const std::string& stateName) const;
  ICustomState* CurrentState() const { return _current; }
  ICustomState* PreviousState() const { return _previous; }
  std::string CurrentStateName() const { return _current ? _current->HierachicalName() : ""; }
  std::string PreviousStateName() const { return _previous ? _previous->HierachicalName() : ""; }

  std::function<void(const std::string& previous, const std::string& current)> StateChanged;

 private:
  void Change(const std::string& stateName);
  ICustomState* Require(const std::string& stateName) const;
  void SwitchTo(ICustomState& state);

  bool _enableDebug;
  std::string _owner;
  std::map<std::string, std::shared_ptr<ICustomState>> _states;
  std::optional<std::string> _pending;
  bool _pendingReplaceable = true;
  ICustomState* _current = nullptr;
  ICustomState* _previous = nullptr;
};

// The name of a class without its scopes.
std::string SimpleTypeName(const std::type_info& type);

// A state of a machine that a T owns, so both outlive it. Without a name it goes by its class's.
template <class T>
class CustomFSMState : public ICustomState {
 public:
  CustomFSMState(T& stateOwner, HierarchicalStateMachine& machine, std::string name = {})
      : hsm(machine), owner(stateOwner), _name(std::move(name)) {}

  std::string Name() const override { return _name.empty() ? SimpleTypeName(typeid(*this)) : _name; }
  std::string HierachicalName() const override { return Name(); }
  std::string OwnerName() const override { return SimpleTypeName(typeid(owner)); }
  void OnEnter() override {}
  void OnExit() override {}
  void OnStateChange(const std::string&) final {}
  void Update() override {}
  void FixedUpdate() override {}

 protected:
  HierarchicalStateMachine& hsm;
  T& owner;

 private:
  std::string _name;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"

namespace velmora {

// Owns the app's subsystems in named groups: starts them in order, ticks them, and releases them in reverse.
class SubSystemManager : public IUpdatable, public IInitable, public IStart, public IOnApplicationPause {
 public:
  SubSystemManager() = default;

  // Adds a group and makes it the current one; false when the name is taken, which the app's manager logs as an
  // error and the triple-match family's does not.
  bool AddGroup(std::string_view name);

  // Creates, initialises, publishes and registers a T. No name means the current group, and false when there is
  // none. A T of the triple-match family is neither started nor released from here.
  template <class T>
  bool AddSubSystem(std::string_view groupName = {}) {
    Group* group = ResolveGroup(groupName);
    if (!group) return false;

    const std::shared_ptr<T> system = LaunchSubSystem<T>();
    if constexpr (std::is_base_of_v<SubSystem, T>) {
      if (!_modeFamily) group->subSystems.push_back(Member::Of(system));
    } else if constexpr (std::is_base_of_v<SubSystemTM, T>) {
      if (_modeFamily) group->subSystems.push_back(Member::Of(system));
    }
    if constexpr (std::is_base_of_v<IUpdatable, T>) _updateList.push_back(system);
    if constexpr (std::is_base_of_v<IOnApplicationPause, T>) _appPauseList.push_back(system);
    _currentGroup = group;
    return true;
  }

  void Init() override {}
  void Start() override;
  void Update(float deltaTime) override;
  void OnApplicationPause(bool pauseStatus) override;
  void Release() override;

 protected:
  // A manager of the triple-match family keeps, starts and releases those subsystems in place of the app's.
  explicit SubSystemManager(bool modeFamily) : _modeFamily(modeFamily) {}

 private:
  struct Member {
    template <class T>
    static Member Of(const std::shared_ptr<T>& system) {
      return {system, dynamic_cast<IInitable*>(system.get()), dynamic_cast<IStart*>(system.get()), &system->Enable};
    }
    std::shared_ptr<void> keep;
    IInitable* initable;
    IStart* start;
    bool* enable;
  };
  struct Group {
    std::string name;
    std::vector<Member> subSystems;
  };

  Group* FindGroup(std::string_view name) const;
  Group* ResolveGroup(std::string_view name);

  std::vector<std::unique_ptr<Group>> _groups;
  Group* _currentGroup = nullptr;
  std::vector<std::shared_ptr<IUpdatable>> _updateList;
  std::vector<std::shared_ptr<IOnApplicationPause>> _appPauseList;
  bool _modeFamily = false;
};

// The triple-match mode's own manager: the lobby side holds one, and so does each level. Release also disables every
// subsystem, which ends the routines that wait with DelayCareDestory.
class RcSubSystemMgr : public SubSystemManager {
 public:
  RcSubSystemMgr() : SubSystemManager(true) {}
};

}  // namespace velmora

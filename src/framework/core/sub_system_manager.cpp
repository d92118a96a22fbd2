/*
 * Keeps subsystems in groups, whose order decides the order of Start and, reversed, that of
 * Release. Update and the pause notice run through flat lists instead, in order of registration. A
 * new group becomes the current one, which takes the subsystems registered without a group name.
 */
#include "framework/core/sub_system_manager.h"

#include "framework/core/debug_util.h"

namespace velmora {

bool SubSystemManager::AddGroup(std::string_view name) {
  if (FindGroup(name)) {
    // The triple-match lobby asks for its two groups again on every entry: there a taken name is no error.
    if (!_modeFamily) {
      DebugUtil::LogError("SubSystemManager AddGroup failed, manager has already contains group of name: {0}", name);
    }
    return false;
  }
  _currentGroup = _groups.emplace_back(new Group{std::string(name), {}}).get();
  return true;
}

void SubSystemManager::Start() {
  // By index, because a subsystem may register another as it starts.
  for (size_t group = 0; group < _groups.size(); ++group) {
    for (size_t member = 0; member < _groups[group]->subSystems.size(); ++member) {
      if (IStart* system = _groups[group]->subSystems[member].start) system->Start();
    }
  }
}

void SubSystemManager::Update(float deltaTime) {
  for (const auto& system : _updateList) system->Update(deltaTime);
}

void SubSystemManager::OnApplicationPause(bool pauseStatus) {
  for (const auto& system : _appPauseList) system->OnApplicationPause(pauseStatus);
}

void SubSystemManager::Release() {
  for (size_t group = _groups.size(); group-- > 0;) {
    for (size_t member = _groups[group]->subSystems.size(); member-- > 0;) {
      const Member& system = _groups[group]->subSystems[member];
      if (system.initable) system.initable->Release();
      // A routine that waits with DelayCareDestory reads this flag when it resumes, and so learns
      // that its subsystem was released.
      if (_modeFamily) *system.enable = false;
    }
  }
  _updateList.clear();
  // It points into the groups freed below. Until another group is added, registering without a
  // group name returns false.
  _currentGroup = nullptr;
  _groups.clear();
}

SubSystemManager::Group* SubSystemManager::FindGroup(std::string_view name) const {
  for (const auto& group : _groups) {
    if (group->name == name) return group.get();
  }
  return nullptr;
}

SubSystemManager::Group* SubSystemManager::ResolveGroup(std::string_view name) {
  if (name.empty()) return _currentGroup;
  // An unknown name gets its group on the spot, so null comes back only for an empty name with no
  // current group.
  if (!FindGroup(name)) AddGroup(name);
  return FindGroup(name);
}

}  // namespace velmora

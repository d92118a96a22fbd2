#pragma once

#include <map>
#include <string>
#include <string_view>

namespace velmora {

// What would put patched methods in the place of the game's own. Native code cannot be patched, so this form only
// records what it is given.
class PatchRuntime {
 public:
  static PatchRuntime& Current() {
    static PatchRuntime runtime;
    return runtime;
  }

  void Load(const std::string& module, std::string_view patch) { _loaded[module] = patch; }
  void Unload(const std::string& module) { _loaded.erase(module); }
  // The patches by module.
  const std::map<std::string, std::string>& Loaded() const { return _loaded; }

 private:
  std::map<std::string, std::string> _loaded;
};

}  // namespace velmora

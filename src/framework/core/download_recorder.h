#pragma once

#include <map>
#include <string>

#include "engine/timing/time.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Times downloads by key, in whole seconds of game time.
class DownloadRecorder : public GlobalSystem<DownloadRecorder> {
 public:
  void Start(const std::string& key) { _startTimes[key] = Second(); }

  // 0 for a key that was not started.
  int GetDownloadTime(const std::string& key) const {
    const auto found = _startTimes.find(key);
    return found == _startTimes.end() ? 0 : Second() - found->second;
  }

  int End(const std::string& key) {
    const int seconds = GetDownloadTime(key);
    _startTimes.erase(key);
    return seconds;
  }

 private:
  static int Second() { return static_cast<int>(Time::Now()); }

  std::map<std::string, int> _startTimes;
};

}  // namespace velmora

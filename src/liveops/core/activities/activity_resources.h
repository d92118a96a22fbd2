#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/core/ref.h"
#include "engine/core/wiring.h"

namespace velmora {

struct ActivityDownloadsPort {
  enum class Result { Success, Aborted, Failed };

  virtual ~ActivityDownloadsPort() = default;

  // Calls back with the file's address.
  virtual void DownloadFile(const std::string& activityId, const std::string& fileName,
                            Action<Result, const std::string&> onComplete) {}
};
inline Port<ActivityDownloadsPort> activityDownloads{"ActivityDownloads"};

// The files that each run of an activity needs. The server names one "folder_name_VERSION_MD5.ab"; it is stored as
// "folder/name.ab", and counts as there once the empty file "folder/name.ab.VERSION" lies beside it.
class ActivityResHotUpdate : public Object {
 public:
  void SetFiles(const std::string& activityId, std::vector<std::string> fileNames);
  // From now on the id has a flag, which is false until the next check.
  void Watch(const std::string& activityId) { _downloaded.try_emplace(activityId, false); }

  // As of the last check.
  bool IsActivityResourcesDownloaded(const std::string& activityId) const;
  // Looks at the disk. False for an id whose files are not known.
  bool IsActivityDownloadAllRes(const std::string& activityId) const;
  void CheckActivityResState();
  void DownloadMissing();

 private:
  void OnDownloaded(const std::string& marker, ActivityDownloadsPort::Result result, const std::string& url);

  OrderedMap<std::string, std::vector<std::string>> _files;
  OrderedMap<std::string, bool> _downloaded;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

class Bundle;
struct AssetBundleInfo;

struct OnMemoryAssetBundle {
  void AddRef() { ++RefCount; }
  void Unload() { --RefCount; }

  std::string AssetBundleName;
  std::shared_ptr<Bundle> AssetBundle;
  int RefCount = 0;
};

// The open bundles, each with a count of the fetches since it was opened.
class OnMemoryAssetBundleManager {
 public:
  // Returns the bundle that the table then holds: an earlier one of the same name stays.
  std::shared_ptr<Bundle> AddAssetBundle(std::shared_ptr<Bundle> bundle, const AssetBundleInfo& info);
  // Raises the count.
  std::shared_ptr<Bundle> GetAssetBundle(const std::string& name);
  bool CheckAssetBundleExists(const std::string& name) const { return _bundles.contains(name); }
  std::vector<std::string> GetNoOnMemoryNames(std::vector<std::string> names) const;
  // Lowers the count, and closes the bundle when that falls below one.
  void Unload(const std::string& name, bool force);
  void Clear();

 private:
  std::unordered_map<std::string, OnMemoryAssetBundle> _bundles;
};

}  // namespace velmora

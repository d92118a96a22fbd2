#include "assets/loading/on_memory_asset_bundle_manager.h"

#include "engine/assets/bundle.h"
#include "framework/settings/version_info.h"

namespace velmora {

std::shared_ptr<Bundle> OnMemoryAssetBundleManager::AddAssetBundle(std::shared_ptr<Bundle> bundle,
                                                                   const AssetBundleInfo& info) {
  if (!bundle) return nullptr;
  const std::string& name = info.AssetBundleName.empty() ? bundle->Name() : info.AssetBundleName;
  return _bundles.try_emplace(name, bundle->Name(), bundle).first->second.AssetBundle;
}

std::shared_ptr<Bundle> OnMemoryAssetBundleManager::GetAssetBundle(const std::string& name) {
  const auto entry = _bundles.find(name);
  if (entry == _bundles.end()) return nullptr;
  entry->second.AddRef();
  return entry->second.AssetBundle;
}

std::vector<std::string> OnMemoryAssetBundleManager::GetNoOnMemoryNames(std::vector<std::string> names) const {
  std::erase_if(names, [this](const std::string& name) { return CheckAssetBundleExists(name); });
  return names;
}

void OnMemoryAssetBundleManager::Unload(const std::string& name, bool force) {
  const auto entry = _bundles.find(name);
  if (entry == _bundles.end()) return;
  entry->second.Unload();
  if (entry->second.RefCount > 0 && !force) return;
  entry->second.AssetBundle->Close();
  _bundles.erase(entry);
}

void OnMemoryAssetBundleManager::Clear() {
  for (const auto& [name, entry] : _bundles) entry.AssetBundle->Close();
  _bundles.clear();
}

}  // namespace velmora

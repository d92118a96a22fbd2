#pragma once

#include <map>
#include <string>

#include "assets/dynamic/res_object.h"
#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"

namespace velmora {

class Bundle;

// Serves the decoration assets that no version file lists: each is found by its key in the path table, downloaded on
// first use, and cached while a handle holds it. It needs the CustomDownloadSubsystem.
class NewDecoAssetManager : public GlobalSystem<NewDecoAssetManager>, public IInitable {
 public:
  void Init() override;
  void Release() override {}

  // Null for a key that has no file. After a failed download the handle stays unbound.
  template <class T>
  ResObjectPtr Load(const std::string& key, ResObject::OnReady onReady) {
    return Load(typeid(T), key, std::move(onReady), false);
  }
  // A sprite, from a picture file or from a bundle.
  ResObjectPtr LoadJpeg(const std::string& key, ResObject::OnReady onReady);
  void Download(const std::string& key, Action<bool> onFinished);
  // Brings the path table up to date.
  void DownPathFile(Action<bool> onFinished);
  void LoadDummyMaterialAssetBundle();

  // Drops the assets that nobody holds, but for the most recently used.
  void CleanUnusedAsset(size_t saveCount);
  void ClearDownloadDir();

 private:
  ResObjectPtr Load(std::type_index type, const std::string& key, ResObject::OnReady onReady, bool isPicture);
  void Fetch(const std::string& path, Action<bool> onFinished);
  static Routine CleanRegularly(std::weak_ptr<NewDecoAssetManager> manager);

  std::map<std::string, std::shared_ptr<DecoAssetData>> _allRes;
  std::shared_ptr<Bundle> _dummyMaterials;
};

}  // namespace velmora

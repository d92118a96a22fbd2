#pragma once

#include <memory>
#include <vector>

#include "assets/resources_manager.h"
#include "framework/settings/version_info.h"

namespace velmora {

enum class LoadState { State_None, State_Loading, State_Error, State_Complete };

// Opens one bundle in the background, after those that it depends on.
class AssetBundleAsyncLoader {
 public:
  AssetBundleAsyncLoader(ResourcesManager& manager, AssetBundleInfo info) : _manager(manager), _info(std::move(info)) {}

  const AssetBundleInfo& Info() const { return _info; }
  LoadState State() const { return _state; }
  bool IsComplete() const { return _state == LoadState::State_Error || _state == LoadState::State_Complete; }
  // Null until it is read, and when its file is missing or damaged.
  const std::shared_ptr<Bundle>& AssetBundle() const { return _bundle; }

  void AddHandler(LoaderCompleteHandler handler) { _onComplete.push_back(std::move(handler)); }
  void Start();
  void LoadBundle();
  void Error();
  // Makes the next start read the file again.
  void OnBundleUnload(AssetBundleInfo info);

 private:
  void ForgetClosedBundle();
  void WaitForDependencies();
  void OnDepComplete();
  Routine LoadFromCachedFile();
  void Complete();
  void FireHandlers();

  ResourcesManager& _manager;
  AssetBundleInfo _info;
  LoadState _state = LoadState::State_None;
  std::vector<LoaderCompleteHandler> _onComplete;
  int _currentLoadingDepCount = 0;
  bool _startingDependencies = false;
  std::shared_ptr<Bundle> _bundle;
};

}  // namespace velmora

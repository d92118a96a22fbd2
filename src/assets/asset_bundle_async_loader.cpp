/*
 * Takes one bundle from unloaded to open: first its dependencies, then a place in the manager's
 * queue, then the read on another thread. The state decides what a start does, and a closed bundle
 * falls back to the unloaded state so that it is read anew. Handlers serve both outside callers
 * and loaders that wait for this one as a dependency.
 */
#include "assets/asset_bundle_async_loader.h"

#include <future>

#include "assets/version/version_manager.h"
#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {

// A start during loading does nothing, as the handlers already added fire at the end. On a
// finished loader it fires the handlers added since.
void AssetBundleAsyncLoader::Start() {
  ForgetClosedBundle();
  switch (_state) {
    case LoadState::State_None: return WaitForDependencies();
    case LoadState::State_Error: return Error();
    case LoadState::State_Complete: return Complete();
    case LoadState::State_Loading: return;
  }
}

void AssetBundleAsyncLoader::OnBundleUnload(AssetBundleInfo info) {
  // An info without a name would wipe out the bundle's own name and dependencies, so the old one
  // is kept.
  if (!info.AssetBundleName.empty()) _info = std::move(info);
  _state = LoadState::State_None;
  _bundle = nullptr;
}

// A file that was missing may have been downloaded since, so that too is read again.
void AssetBundleAsyncLoader::ForgetClosedBundle() {
  if (_state != LoadState::State_Complete || (_bundle && _bundle->IsOpen())) return;
  OnBundleUnload(VersionManager::Instance().GetAssetBundleInfo(_info.AssetBundleName));
}

void AssetBundleAsyncLoader::WaitForDependencies() {
  _state = LoadState::State_Loading;
  _startingDependencies = true;
  // Counts only the dependencies that must be waited for. With three, one of them cached, it
  // reaches 2, and the second OnDepComplete brings it to 0 and queues this bundle.
  _currentLoadingDepCount = 0;
  for (const std::string& name : _info.DependenciesBundleNames) {
    if (_manager.AssetBundleCache().GetAssetBundle(name)) continue;
    AssetBundleAsyncLoader* dependency = _manager.CreateLoader(name);
    // One that is still starting its own dependencies has led here: to wait for it would close a circle.
    if (!dependency || dependency->_startingDependencies) continue;
    // Must come before the completeness test, or a dependency whose bundle was closed would pass
    // as ready.
    dependency->ForgetClosedBundle();
    if (dependency->IsComplete()) continue;
    ++_currentLoadingDepCount;
    dependency->AddHandler(Bind(this, &AssetBundleAsyncLoader::OnDepComplete));
    dependency->Start();
  }
  _startingDependencies = false;
  if (_currentLoadingDepCount == 0) _manager.Enqueue(this);
}

void AssetBundleAsyncLoader::OnDepComplete() {
  if (--_currentLoadingDepCount == 0) _manager.Enqueue(this);
}

void AssetBundleAsyncLoader::LoadBundle() {
  if (_state != LoadState::State_Error) _manager.StartRoutine(LoadFromCachedFile());
}

Routine AssetBundleAsyncLoader::LoadFromCachedFile() {
  const std::string& name = _info.AssetBundleName;
  // std::async copies its arguments, so the thread does not touch _info. If the read outlasts the
  // frame, get() below blocks until it is done.
  auto opening = std::async(std::launch::async, Bundle::Open, FilePathTools::GetBundleLoadPath(name), name);
  // Always one frame, however fast the disk is, so that runs repeat.
  co_await NextFrame();
  auto opened = opening.get();
  if (!opened) opened = _manager.OpenInPlaceOfFailed(name);
  _bundle = _manager.AssetBundleCache().AddAssetBundle(std::move(opened), _info);
  Complete();
}

void AssetBundleAsyncLoader::Complete() {
  _state = LoadState::State_Complete;
  FireHandlers();
  _manager.LoadComplete(this);
}

void AssetBundleAsyncLoader::Error() {
  _state = LoadState::State_Error;
  FireHandlers();
  _manager.LoadError(this);
}

void AssetBundleAsyncLoader::FireHandlers() {
  // The list is emptied before the calls, so each handler fires once, and one added by a handler
  // goes into the new list and not the one being walked.
  for (const LoaderCompleteHandler& handler : std::exchange(_onComplete, {})) {
    EngineErrors::Contain(_info.AssetBundleName, [&] { handler(this); });
  }
}

}  // namespace velmora

#include "assets/dynamic/res_object.h"

#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"

namespace velmora {

void ResObject::Load(std::shared_ptr<DecoAssetData> data) {
  if (!data || _disposed) return;
  if (_assetData) return DebugUtil::LogError("A {0} load asset twice.", "ResObject");
  _assetData = std::move(data);
  ++_assetData->refCount;
  if (const auto layout = GetAsset<Layout>()) _instance = layout->Instantiate();
  std::exchange(_onReady, nullptr)(this);
}

void ResObject::Dispose() {
  Destroy(std::exchange(_instance, nullptr));
  if (_assetData && --_assetData->refCount == 0) _assetData->lastUsingTime = Time::Now();
  _assetData = nullptr;
  _onReady = nullptr;
  _disposed = true;
}

}  // namespace velmora

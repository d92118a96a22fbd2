#pragma once

#include <memory>
#include <typeindex>

#include "engine/core/callback.h"
#include "engine/scene/node.h"

namespace velmora {

// A decoration asset in the cache.
struct DecoAssetData {
  std::type_index type = typeid(void);
  std::shared_ptr<void> asset;
  int refCount = 0;
  float lastUsingTime = 0;
};

// One user's hold on a decoration asset, which may still be downloading. Of a layout it keeps an instance of its own.
class ResObject {
 public:
  // Called with the handle once it is bound, and with null for a key that has no file.
  using OnReady = Action<ResObject*>;

  explicit ResObject(OnReady onReady) : _onReady(std::move(onReady)) {}
  ResObject(const ResObject&) = delete;
  ResObject& operator=(const ResObject&) = delete;
  ~ResObject() { Dispose(); }

  void Load(std::shared_ptr<DecoAssetData> data);
  void Dispose();
  bool Disposed() const { return _disposed; }

  Ref<Node> GetInstance() const { return _instance; }
  template <class T>
  std::shared_ptr<T> GetAsset() const {
    return _assetData && _assetData->type == typeid(T) ? std::static_pointer_cast<T>(_assetData->asset) : nullptr;
  }

 private:
  std::shared_ptr<DecoAssetData> _assetData;
  OnReady _onReady;
  Ref<Node> _instance;
  bool _disposed = false;
};
using ResObjectPtr = std::shared_ptr<ResObject>;

}  // namespace velmora

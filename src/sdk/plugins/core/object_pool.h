#pragma once

#include <memory>
#include <vector>

namespace velmora::Nexlet {

class IObjectPool {
 public:
  virtual ~IObjectPool() = default;
  // Lets go of the later half of what is cached.
  virtual void Shrink() = 0;
};

// Hands out the most recently freed object, as it was left, or else a new one.
template <class T>
class ObjectPoolImp final : public IObjectPool {
 public:
  std::unique_ptr<T> Alloc() {
    if (_cachedObjects.empty()) return std::make_unique<T>();
    std::unique_ptr<T> object = std::move(_cachedObjects.back());
    _cachedObjects.pop_back();
    return object;
  }
  std::unique_ptr<T> AllocTyped() { return Alloc(); }

  void Free(std::unique_ptr<T> object) {
    if (object) _cachedObjects.push_back(std::move(object));
  }

  void Shrink() override { _cachedObjects.resize(_cachedObjects.size() / 2); }
  size_t CachedCount() const { return _cachedObjects.size(); }

 private:
  std::vector<std::unique_ptr<T>> _cachedObjects;
};

// One pool for each type.
class ObjectPool {
 public:
  template <class T>
  static ObjectPoolImp<T>& Get() {
    static auto& pool = static_cast<ObjectPoolImp<T>&>(*_allPools.emplace_back(std::make_unique<ObjectPoolImp<T>>()));
    return pool;
  }

  static void Shrink();

 private:
  static inline std::vector<std::unique_ptr<IObjectPool>> _allPools;
};

}  // namespace velmora::Nexlet

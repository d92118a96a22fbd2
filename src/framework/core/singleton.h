#pragma once

namespace velmora {

// One plain object for the whole app, made on first use from any thread:
//   class Wallet : public Singleton<Wallet> { ... };   Wallet::Instance().Add(5);
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    // Never destroyed: singletons call each other, and no order of destruction suits them all.
    static T* const instance = new T();
    return *instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
};

}  // namespace velmora

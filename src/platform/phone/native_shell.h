#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/wiring.h"
#include "engine/data/json.h"

namespace velmora {

// The game's own code on the phone's side, whose methods are called by name.
class NativeShell : public std::enable_shared_from_this<NativeShell> {
 public:
  virtual Json Call(const std::string& method, const Json::Array& arguments = {}) = 0;
};

// It has no sound pool, no ads and no other apps, and answers those methods with null. The privacy popup, the tracking
// prompt and the store's page are simulated dialogs.
class DesktopNativeShell final : public NativeShell {
 public:
  struct MethodCall {
    std::string method;
    Json::Array arguments;
  };

  Json Call(const std::string& method, const Json::Array& arguments) override;
  int CountOf(const std::string& method) const;

  // A method that is listed here does nothing but answer.
  std::map<std::string, Json> answers;
  std::deque<MethodCall> calls;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& nativeShell = *new Port<NativeShell, DesktopNativeShell>("NativeShell");

}  // namespace velmora

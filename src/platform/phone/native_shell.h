#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/data/json.h"
#include "platform/outside_service.h"

namespace velmora {

class DesktopNativeShell;

// The game's own code on the phone's side, whose methods are called by name.
class NativeShell : public OutsideService<NativeShell, DesktopNativeShell> {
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

}  // namespace velmora

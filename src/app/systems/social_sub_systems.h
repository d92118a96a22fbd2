#pragma once

#include <string>
#include <utility>

#include "engine/core/callback.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Binds and unbinds the Facebook account, with the dialogs that go with it.
class FaceBookSubSystem : public GlobalSystem<FaceBookSubSystem> {
 public:
  using OnLogin = Action<bool>;
  using OnLogout = Action<bool>;

  static constexpr auto PositionPopUp = "pop";
  static constexpr auto PositionLogin = "login";
  static constexpr auto PositionSetting = "settings";

  void Login(std::string position);
  // Asks first, and returns to the login window whatever comes of it.
  void Logout();
  // True once after each bind has started.
  bool BindingMark() { return std::exchange(_bindingMark, false); }

  void RegisterLogin(const OnLogin& callback) { _onLogin += callback; }
  void UnRegisterLogin(const OnLogin& callback) { _onLogin -= callback; }
  void RegisterLogout(const OnLogout& callback) { _onLogout += callback; }
  void UnRegisterLogout(const OnLogout& callback) { _onLogout -= callback; }

 private:
  void StartBind();
  void OnBindResult(bool success);
  void StartUnbind();
  void OnUnbindResult(bool success);

  std::string _position;
  Multicast<bool> _onLogin;
  Multicast<bool> _onLogout;
  bool _bindingMark = false;
};

class AppleAccountSubSystem : public GlobalSystem<AppleAccountSubSystem> {
 public:
  bool SupportAppleLogin() const { return false; }
};

}  // namespace velmora

#pragma once

#include <memory>
#include <utility>

namespace velmora {

// Gives an interface its one current implementation, which is the desktop's until another is installed. What a
// service has tied to itself with Guard or Bind is dropped when it is replaced.
template <class Interface, class DesktopForm>
class OutsideService : public std::enable_shared_from_this<Interface> {
 public:
  virtual ~OutsideService() = default;

  static Interface& Current() { return Installed() ? *Installed() : UseDesktop(); }
  static void Install(std::shared_ptr<Interface> service) { Installed() = std::move(service); }

  // For scripting the current one. Throws std::bad_cast if it is not the desktop's.
  static DesktopForm& Desktop() { return dynamic_cast<DesktopForm&>(Current()); }
  // Installs a fresh one.
  static DesktopForm& UseDesktop() {
    const auto service = std::make_shared<DesktopForm>();
    Install(service);
    return *service;
  }

 private:
  static std::shared_ptr<Interface>& Installed() {
    static auto* const installed = new std::shared_ptr<Interface>();
    return *installed;
  }
};

}  // namespace velmora

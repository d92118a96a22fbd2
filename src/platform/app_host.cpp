#include "platform/app_host.h"

#include "platform/device.h"

namespace velmora {
namespace {

class DesktopAppHost final : public AppHost {
 public:
  void CallActivity(const std::string& /*method*/, const std::vector<std::string>& /*arguments*/) override {}
  void Share(const ShareRequest& request) override {
    Device::Current().SetClipboard(request.text + "\n" + request.file.string());
  }
};

std::shared_ptr<AppHost>& Installed() {
  static std::shared_ptr<AppHost> host = std::make_shared<DesktopAppHost>();
  return host;
}

}  // namespace

AppHost& AppHost::Current() { return *Installed(); }

void AppHost::Install(std::shared_ptr<AppHost> host) { Installed() = std::move(host); }

ScriptedAppHost& ScriptedAppHost::Use() {
  const auto host = std::make_shared<ScriptedAppHost>();
  Install(host);
  return *host;
}

void ScriptedAppHost::CallActivity(const std::string& method, const std::vector<std::string>& arguments) {
  std::vector<std::string>& call = calls.emplace_back(arguments);
  call.insert(call.begin(), method);
}

}  // namespace velmora

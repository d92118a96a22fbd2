#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/wiring.h"

namespace velmora {

struct ShareRequest {
  std::filesystem::path file;
  std::string title;
  std::string subject;
  std::string text;
};

// The shell that a phone puts around an app: methods called by name, and the share sheet.
class AppHost {
 public:
  virtual ~AppHost() = default;

  // The desktop has no such methods, and ignores the call.
  virtual void CallActivity(const std::string& method, const std::vector<std::string>& arguments) = 0;
  // The desktop puts the text and the file's path on the clipboard.
  virtual void Share(const ShareRequest& request) = 0;
};

// Does what the desktop can: it has no methods to call by name, and shares through the clipboard.
class DesktopAppHost final : public AppHost {
 public:
  void CallActivity(const std::string& /*method*/, const std::vector<std::string>& /*arguments*/) override {}
  void Share(const ShareRequest& request) override;
};

// The desktop's, until another is set.
inline Port<AppHost, DesktopAppHost> appHost{"AppHost"};

// Notes what it is asked to do.
class ScriptedAppHost final : public AppHost {
 public:
  // Installs a fresh one.
  static ScriptedAppHost& Use();

  void CallActivity(const std::string& method, const std::vector<std::string>& arguments) override;
  void Share(const ShareRequest& request) override { shares.push_back(request); }

  // The method's name, then its arguments.
  std::vector<std::vector<std::string>> calls;
  std::vector<ShareRequest> shares;
};

}  // namespace velmora

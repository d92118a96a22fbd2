/*
 * Shares by putting the text on the clipboard with the file's path on the next line, and notes
 * named calls for the scripted host.
 */
#include "platform/app_host.h"

#include "platform/device.h"

namespace velmora {

void DesktopAppHost::Share(const ShareRequest& request) {
  thisDevice->SetClipboard(request.text + "\n" + request.file.string());
}

ScriptedAppHost& ScriptedAppHost::Use() { return appHost.Emplace<ScriptedAppHost>(); }

void ScriptedAppHost::CallActivity(const std::string& method, const std::vector<std::string>& arguments) {
  std::vector<std::string>& call = calls.emplace_back(arguments);
  // CallActivity("open", {"a", "b"}) is kept as {"open", "a", "b"}.
  call.insert(call.begin(), method);
}

}  // namespace velmora

#include "debug/register.h"

#include "app/ports.h"
#include "debug/debug_tools.h"

namespace velmora {
namespace {

struct DebugConsole : DebugConsolePort {
  void Start(Node& app) override { DebugTools::Start(app); }
};

}  // namespace

void RegisterDebug() { debugConsole.Emplace<DebugConsole>(); }

}  // namespace velmora

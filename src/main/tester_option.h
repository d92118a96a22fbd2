#pragma once

#include "framework/core/debug_util.h"

namespace CLI {
class App;
}

namespace velmora {

// Offers --tester, which starts the tester's tools on the beta servers, to a debug build only: a player's build
// refuses it as an unknown option.
void AddTesterOption(CLI::App& app, bool& tester, bool debugBuild = DebugUtil::kDebugBuild);

}  // namespace velmora

/*
 * Binds a command-line flag to the caller's bool, which must outlive the parsing.
 */
#include "main/tester_option.h"

#include <CLI/CLI.hpp>

namespace velmora {

void AddTesterOption(CLI::App& app, bool& tester, bool debugBuild) {
  if (debugBuild) app.add_flag("--tester", tester, "Start the tester's tools, on the beta servers");
}

}  // namespace velmora

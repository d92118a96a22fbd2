#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace velmora {

class Driver;

// Runs one line of a script, and writes what it has to show to `out`. Throws DriveError.
void RunCommand(Driver& game, std::string_view line, std::ostream& out);

// Runs a command a line, and stops at the first that fails or causes an engine error, naming it on `errors`. The game
// is launched first, unless the script begins with `lobby` or `show`.
bool RunScript(Driver& game, std::istream& script, std::ostream& out, std::ostream& errors);

// The commands, for --help.
std::string ScriptHelp();

}  // namespace velmora

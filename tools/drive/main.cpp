/*
 * Turns a command line into one run of the game by way of Driver and answers with an exit code.
 * main binds the options to local variables, parses them, settles the data folder and the screen's
 * size, then hands over to the command that was named. The Run functions return true for a pass,
 * and main inverts that, so that 0 means success and 1 a failed check. What cannot be carried out
 * at all is thrown as a DriveError, which main prints to the error stream, also with 1.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "drive/faults.h"
#include "drive/gallery/photographer.h"
#include "drive/kills.h"
#include "drive/monkey.h"
#include "drive/scratch_folder.h"
#include "drive/script.h"
#include "engine/core/wiring.h"
#include "main/launch.h"
#include "main/wiring.h"

namespace {

using namespace velmora;

// The script is opened before the Driver is built, so a wrong path is reported without the game
// having been started. For "-" the file stream stays closed and the commands come from standard
// input instead.
bool RunScriptFile(const std::string& name, const DriveOptions& options) {
  std::ifstream file;
  if (name != "-") {
    file.open(name);
    if (!file) throw DriveError("cannot read " + name);
  }
  Driver game(options);
  return RunScript(game, name == "-" ? std::cin : file, std::cout, std::cerr);
}

// Takes its options by value, as it changes the drawing option for itself alone. Everything the
// Monkey is to record or compare has to be set up before Play, which runs all the frames in one
// call.
bool RunMonkey(int frames, const std::string& mode, const std::string& shot, const std::string& movesFile,
               int memoryEvery, int compareEvery, bool leaveUnfreed, bool setsDeviceClock, DriveOptions options) {
  // The mode is looked up before anything is printed or started: a misspelt one throws here and
  // leaves no line that claims to repeat a run.
  const std::optional<MonkeyMode> keptTo = MonkeyModeNamed(mode);
  if (!keptTo) throw DriveError("no such mode: " + mode);
  // A crash or a sanitizer's report ends the process before the last line, so the way to repeat it comes first.
  std::cout << fmt::format("seed {0}: repeat with velmora-drive --seed {0} monkey --frames {1} --mode {2}{3}{4}",
                           options.seed, frames, mode,
                           compareEvery > 0 ? fmt::format(" --compare-every {}", compareEvery) : "",
                           setsDeviceClock ? " --device-clock" : "")
            << std::endl;
  // Comparing pictures needs frames that are drawn, and the Driver takes its options as it is
  // built, so this has to come before it.
  options.draws = compareEvery > 0;
  Driver game(options);
  // The same seed goes to the game, within the options, and to the Monkey, so the one number in
  // the printed line repeats both.
  Monkey monkey(game, options.seed, *keptTo);
  monkey.SetsTheDeviceClock(setsDeviceClock);
  // With a shot named last.png the name handed over is last.png.apart; without a shot it is empty.
  if (compareEvery > 0) monkey.ComparePicturesEvery(compareEvery, shot.empty() ? "" : shot + ".apart");
  std::ofstream moves;
  if (!movesFile.empty()) {
    moves.open(movesFile);
    if (!moves) throw DriveError("cannot write " + movesFile);
    monkey.WriteMovesTo(&moves);
  }
  if (memoryEvery > 0) monkey.WriteMemoryTo(&std::cout, memoryEvery);
  // Holds the fault's text, or nothing when all went well. The picture below is written in both
  // cases, so a failed run shows where it stopped.
  const auto fault = monkey.Play(frames);
  if (!shot.empty()) game.Shot(shot);
  // The flush matters: _Exit below does not flush the standard streams, and this line could be
  // lost with it.
  std::cout << fmt::format("seed {}: {}\n", options.seed, fault.value_or(monkey.Summary())) << std::flush;
  // Ends here with everything still held, so a heap profiler lists what was live at the last frame as never freed.
  if (leaveUnfreed) std::_Exit(fault ? 1 : 0);
  return !fault;
}

// Of the monkey's own options only the frames and the mode reach this run; the picture, the moves,
// the memory and the comparing play no part in it.
bool RunMonkeyThroughFaults(int frames, const std::string& mode, const DriveOptions& options) {
  const std::optional<MonkeyMode> keptTo = MonkeyModeNamed(mode);
  if (!keptTo) throw DriveError("no such mode: " + mode);
  std::cout << fmt::format("seed {0}: repeat with velmora-drive --seed {0} monkey --faults --frames {1} --mode {2}",
                           options.seed, frames, mode)
            << std::endl;
  const KillReport report = PlayThroughFaults(options, frames, &std::cerr, *keptTo);
  std::cout << fmt::format("seed {}: {}\n", options.seed, report.Summary());
  return report.Passed();
}

bool RunKills(int kills, const std::string& mode, const DriveOptions& options) {
  const std::optional<MonkeyMode> keptTo = MonkeyModeNamed(mode);
  if (!keptTo) throw DriveError("no such mode: " + mode);
  std::cout << fmt::format("seed {0}: repeat with velmora-drive --seed {0} kills --kills {1} --mode {2}", options.seed,
                           kills, mode)
            << std::endl;
  // Progress goes to the error stream, which leaves the seed's line and the summary alone on
  // standard output.
  const KillReport report = KillAndRestart(options, kills, &std::cerr, *keptTo);
  std::cout << fmt::format("seed {}: {}\n", options.seed, report.Summary());
  return report.Passed();
}

bool RunFaults(const std::vector<std::string>& ways, const std::vector<std::string>& faults,
               const DriveOptions& options, const std::filesystem::path& from) {
  const FaultReport report = PlayUnderFaults(options, ways, faults, &std::cout, from);
  std::cout << fmt::format("{} of {} lines found a loss or a double\n", report.faults.size(), report.lines.size());
  return report.Passed();
}

// The wiring has to come first, as the list is of what is still unwired after it. No Driver is
// needed, and names in the list do not make the command fail.
void ListUnwired() {
  WireGame();
  for (const std::string& name : Socket::Unwired()) std::cout << name << '\n';
}

}  // namespace

// The try spans the whole body, so by the time the handler prints, main's locals, the scratch
// folder among them, have already been destroyed.
int main(int argc, char** argv) try {
  // Nothing here asks the server what it was sent.
  DriveOptions options{.serverRemembers = false, .blursRoom = true};
  // One variable serves as the script, the gallery's folder and the monkey's picture, since a run
  // has just one command.
  std::string size = "768x1366", file, filter;

  CLI::App app("Plays Velmora with no display, on a hand-stepped clock.");
  // Subcommands inherit the fallthrough as they are added, so it is set before them. It lets a
  // general option follow the command, as in "monkey --seed 5".
  app.require_subcommand(1)->fallthrough();
  app.add_option("--data", options.data, "The data folder; a temporary one by default");
  app.add_option("--seed", options.seed, "Seeds chance and sets the starting time");
  app.add_option("--size", size, "The screen, as WxH");
  app.add_option("--locale", options.locale, "The device's language: en, de, ru, ja, zh-TW, ...");
  app.add_flag("--offline", options.offline, "No network and no server");
  app.add_flag("--tester", options.tester, "Start the tester's tools, as a tester's build does");

  auto* script = app.add_subcommand("script", "Run a script, a command a line")->footer(ScriptHelp());
  script->add_option("file", file, "The script, or - for standard input")->required();
  auto* gallery = app.add_subcommand("gallery", "Write a picture of every window, and contact sheets");
  gallery->add_option("folder", file, "Where the pictures go")->required();
  gallery->add_option("name", filter, "Only the pictures with this in their name");
  int frames = 10000;
  auto* monkey = app.add_subcommand(
      "monkey",
      "Play at random, and fail on anything that must never happen; on the saved game in --data, if it holds one, such "
      "as a journey's kept stage of late play");
  monkey->add_option("--frames", frames, "For how long");
  monkey->add_option("--shot", file, "Where to write a picture of the last frame");
  std::string mode = "any";
  monkey->add_option("--mode", mode, "The game it keeps to: any, tile, screw, 3d or care");
  std::string movesFile;
  monkey->add_option("--moves", movesFile, "Where to write every move, a line each, to compare two runs");
  int memoryEvery = 0;
  monkey->add_option("--memory-every", memoryEvery, "Print the memory held every that many frames");
  int compareEvery = 0;
  monkey->add_option("--compare-every", compareEvery,
                     "Draw each frame, and check the last of a move's frames against the same drawn with nothing "
                     "kept once that many have passed since the last check (at 5, about one frame in 21)");
  bool leaveUnfreed = false;
  monkey->add_flag("--leave-unfreed", leaveUnfreed,
                   "End at the last frame without freeing anything, for a heap profiler's list of what was held");
  bool setsDeviceClock = false;
  monkey->add_flag("--device-clock", setsDeviceClock, "Set the device's clock back and forward too, as its owner can");
  bool throughFaults = false;
  monkey->add_flag("--faults", throughFaults,
                   "Fill the disk, make the store read-only and lose or cut answers at random, killing and restarting "
                   "the game, and check that every purchase charged is booked once");
  int killCount = 200;
  auto* kills = app.add_subcommand("kills", "Kill the game at random moments of play, and check what each start finds");
  kills->add_option("--kills", killCount, "How many times");
  kills->add_option("--mode", mode, "The game it plays and buys in: any, tile, screw, 3d or care");
  std::vector<std::string> wayNames, faultNames;
  auto* faults = app.add_subcommand(
      "faults",
      "Play each way of paying or earning under each fault, start again without it, and check that each charge or "
      "claim is granted once");
  faults->add_option("--way", wayNames, fmt::format("Only these: {}", fmt::join(FaultWayNames(), ", ")));
  faults->add_option("--fault", faultNames, fmt::format("Only these: {}", fmt::join(kFaultNames, ", ")));
  std::filesystem::path fromSave;
  faults->add_option(
      "--from", fromSave,
      "A data folder whose saved game the ways are played on, copied; a new one at a late level by default");
  auto* unwired = app.add_subcommand("unwired", "List the ports that are inert and the slots that are empty");
  auto* asmr = app.add_subcommand("asmr", "Check the care levels");
  auto* asmrCheck = asmr->add_subcommand("check", "Play every care level to its end by taps");
  // The variables bound above hold their defaults until here. For a wrong command line or a
  // request for help, the macro itself returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);
  // A run that is given no data folder never touches the player's.
  std::optional<ScratchFolder> scratch;
  // The optional lives in main, so the folder's object outlasts whichever command plays in it.
  if (options.data.empty()) options.data = scratch.emplace().Path();

  std::tie(options.width, options.height) = ParseScreenSize(size);
  if (*script) return !RunScriptFile(file, options);
  if (*gallery) return !PhotographGallery(file, filter, options);
  // Has to be asked before the plain monkey, whose condition holds with --faults too.
  if (*monkey && throughFaults) return !RunMonkeyThroughFaults(frames, mode, options);
  if (*monkey)
    return !RunMonkey(frames, mode, file, movesFile, memoryEvery, compareEvery, leaveUnfreed, setsDeviceClock, options);
  if (*kills) return !RunKills(killCount, mode, options);
  if (*faults) return !RunFaults(wayNames, faultNames, options, fromSave);
  if (*unwired) ListUnwired();
  if (*asmrCheck) return !CheckAsmrLevels(options);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "velmora-drive: " << error.what() << '\n';
  return 1;
}

/*
 * Turns the command line into CheckOptions, runs the check in a data folder and reports the result
 * as the exit status. The shutdown, the closing of the preferences and the removal of a temporary
 * folder have to follow in that order.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>

#include "drive/scratch_folder.h"
#include "engine/data/preferences.h"
#include "engine/scene/engine.h"
#include "tm/check.h"

int main(int argc, char** argv) {
  velmora::tm::CheckOptions options;
  CLI::App app("Looks after the 3D triple-match levels.");
  CLI::App* check = app.require_subcommand()->add_subcommand(
      "check", "Checks the tables, then plays every group's designed and generated levels by taps");
  // Zero is refused, since without seeds no level would be played.
  check->add_option("--seeds", options.seeds, "How often to deal and draw each level")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  check->add_option("--groups", options.groups, "The level user groups to play")->capture_default_str();
  check->add_option("--designed", options.designedUpTo, "Plays the designed levels up to this one")
      ->capture_default_str();
  check->add_option("--from", options.generatedFrom, "The first generated level to play")->capture_default_str();
  check->add_option("--to", options.generatedTo, "The last generated level to play")->capture_default_str();
  check->add_option("--tap-seconds", options.secondsPerTap, "The player's pause after each tap")->capture_default_str();
  bool tablesOnly = false;
  check->add_flag("--tables", tablesOnly, "Only the tables, with no play");
  check->add_option("--data", options.data, "The data folder to run the game in; a new temporary one by default");
  // Returns from main on a parse error or a request for help, before the engine is touched.
  CLI11_PARSE(app, argc, argv);
  options.play = !tablesOnly;
  // Stays false if the check throws, so an exception ends in a failure status.
  bool passed = false;
  // The game's own content, exported afresh, and never the player's saved game or the bundles that it downloaded.
  std::optional<velmora::ScratchFolder> scratch;
  try {
    // The folder is made only when none was given. Its owner is declared outside the try block, so
    // it lasts until main returns.
    if (options.data.empty()) options.data = scratch.emplace("velmora-tm").Path();
    passed = velmora::tm::Check(options);
  } catch (const std::exception& error) {
    fmt::print(stderr, "velmora-tm: {}\n", error.what());
  }
  velmora::Engine::Instance().Shutdown();
  // Written now, while the folder is still there.
  velmora::Preferences::Close();
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

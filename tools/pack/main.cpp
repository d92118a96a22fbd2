/*
 * Packs a content folder into bundles, and does nothing when the inputs are the same as at the
 * last good run. main reads the options and hands them to Pack, which compares a digest of the
 * inputs with the one kept beside the bundles. The old stamp goes before any work starts and the
 * new one is written only after a run without errors, so a run that fails or is cut short is done
 * again next time.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "engine/core/files.h"
#include "main/wiring.h"
#include "pack/job_cache.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace fs = std::filesystem;
namespace {

fs::path DefaultCache() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME")) return fs::path(cache) / "velmora/pack";
  if (const char* home = std::getenv("HOME")) return fs::path(home) / ".cache/velmora/pack";
  return Files::ProgramFolder().parent_path() / "pack-cache";
}

// Changes whenever this program or a source file does.
std::string Stamp(const fs::path& source) {
  std::string stamp;
  const auto add = [&](const fs::path& file) {
    // Paths and modification times go in, not contents, so merely touching a file causes a new
    // run.
    stamp += fmt::format("{} {}\n", file.string(), fs::last_write_time(file).time_since_epoch().count());
  };
  add("/proc/self/exe");
  for (const auto& entry : fs::recursive_directory_iterator(source)) add(entry);
  return Digest(stamp);
}

int Pack(const Options& options) {
  const fs::path stampFile = options.out / "stamp";
  const std::string stamp = Stamp(options.source);
  if (Files::TryRead(stampFile) == stamp) return EXIT_SUCCESS;
  fs::remove(stampFile);

  WireGame();
  Packer packer(options);
  PackAll(packer);
  for (const std::string& warning : packer.Warnings()) fmt::print(stderr, "{}\n", warning);
  for (const std::string& error : packer.Errors()) fmt::print(stderr, "{}\n", error);
  if (!packer.Errors().empty()) return EXIT_FAILURE;
  WriteFile(stampFile, stamp);
  JobCache(options.cache).Prune();
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace velmora::pack

int main(int argc, char** argv) {
  velmora::pack::Options options{.cache = velmora::pack::DefaultCache()};
  CLI::App app("Packs the game's content into bundles.");
  app.add_option("--source", options.source, "The content folder")->required()->check(CLI::ExistingDirectory);
  app.add_option("--out", options.out, "Where the bundles go")->required();
  app.add_option("--cache", options.cache, "Where finished work is kept")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // Stays a failure if Pack throws, since the assignment below is then never reached.
  int status = EXIT_FAILURE;
  try {
    status = velmora::pack::Pack(options);
  } catch (const std::exception& error) {
    fmt::print(stderr, "velmora-pack: {}\n", error.what());
  }
  // Without tearing down: every build waits for this program.
  std::_Exit(status);
}

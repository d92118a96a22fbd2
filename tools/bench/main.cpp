#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "drive/scratch_folder.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/render/gpu_device.h"

// The benchmarks play the game in a data folder of the run's own, or in the one that --data=FOLDER names, and never in
// the player's. With VELMORA_BENCH_ATLASES=pixels, pictures in blocks are unpacked into plain pixels as the device is
// handed them, rather than sampled as blocks.
int main(int argc, char** argv) {
  if (const char* atlases = std::getenv("VELMORA_BENCH_ATLASES"); atlases && std::string_view(atlases) == "pixels")
    velmora::GpuDevice::SetUnpacksBlocks(true);
  constexpr std::string_view kDataOption = "--data=";
  std::filesystem::path data;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (i > 0 && argument.starts_with(kDataOption)) {
      data = argument.substr(kDataOption.size());
    } else {
      arguments.push_back(argv[i]);
    }
  }
  std::optional<velmora::ScratchFolder> scratch;
  if (data.empty()) data = scratch.emplace("velmora-bench").Path();
  velmora::Files::SetDataFolder(data);

  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Written now, while the folder is still there.
  velmora::Preferences::Close();
  return 0;
}

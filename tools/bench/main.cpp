#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "drive/scratch_folder.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/render/gpu_device.h"

namespace {

// Shows the runs as the format asked for shows them, and counts those that failed, so that a row past its limit fails
// the run as a whole.
class CountingFailures : public benchmark::BenchmarkReporter {
 public:
  explicit CountingFailures(std::string_view format) {
    if (format == "json") {
      _shown = std::make_unique<benchmark::JSONReporter>();
    } else if (format == "csv") {
      _shown = std::make_unique<benchmark::CSVReporter>();
    } else {
      _shown = std::make_unique<benchmark::ConsoleReporter>();
    }
  }
  bool ReportContext(const Context& context) override {
    _shown->SetOutputStream(&GetOutputStream());
    _shown->SetErrorStream(&GetErrorStream());
    return _shown->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) _failed += run.error_occurred ? 1 : 0;
    _shown->ReportRuns(runs);
  }
  void Finalize() override { _shown->Finalize(); }
  int Failed() const { return _failed; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> _shown;
  int _failed = 0;
};

}  // namespace

// The benchmarks play the game in a data folder of the run's own, or in the one that --data=FOLDER names, and never in
// the player's. With VELMORA_BENCH_ATLASES=pixels, pictures in blocks are unpacked into plain pixels as the device is
// handed them, rather than sampled as blocks.
int main(int argc, char** argv) {
  if (const char* atlases = std::getenv("VELMORA_BENCH_ATLASES"); atlases && std::string_view(atlases) == "pixels")
    velmora::GpuDevice::SetUnpacksBlocks(true);
  constexpr std::string_view kDataOption = "--data=";
  constexpr std::string_view kFormatOption = "--benchmark_format=";
  std::string_view format = "console";
  std::filesystem::path data;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (i > 0 && argument.starts_with(kDataOption)) {
      data = argument.substr(kDataOption.size());
    } else {
      if (argument.starts_with(kFormatOption)) format = argument.substr(kFormatOption.size());
      arguments.push_back(argv[i]);
    }
  }
  std::optional<velmora::ScratchFolder> scratch;
  if (data.empty()) data = scratch.emplace("velmora-bench").Path();
  velmora::Files::SetDataFolder(data);

  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  CountingFailures shown(format);
  benchmark::RunSpecifiedBenchmarks(&shown);
  benchmark::Shutdown();
  // Written now, while the folder is still there.
  velmora::Preferences::Close();
  // A row that failed, a limit passed among them, fails the run.
  return shown.Failed() == 0 ? 0 : 1;
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

// The app starts once in a process, so these run the programs, each time for a new player.
namespace velmora {
namespace {

namespace fs = std::filesystem;

struct Cost {
  double wallSeconds;
  double cpuSeconds;
};

double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// `arguments` may name the data folder as {0}.
void TimeProgram(benchmark::State& state, std::string_view program, std::string_view arguments,
                 double Cost::* measure) {
  const fs::path path = fs::read_symlink("/proc/self/exe").parent_path() / program;
  const fs::path data = fs::temp_directory_path() / fmt::format("velmora-start-{}", getpid());
  const std::string command =
      fmt::format("echo lobby | SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '{}' {} 2>/dev/null", path.string(),
                  fmt::format(fmt::runtime(arguments), data.string()));
  for (auto _ : state) {
    const double cpuBefore = ChildCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError(("this failed: " + command).c_str());
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(Cost{wall.count(), ChildCpuSeconds() - cpuBefore}.*measure);
    fs::remove_all(data);
  }
}

// The title screen is in the second frame. The time includes shutting down. The aim is 0.5 s.
void LaunchToFirstFrame(benchmark::State& state) {
  TimeProgram(state, "velmora", "--offline --frames 2 --data '{0}'", &Cost::wallSeconds);
}
BENCHMARK(LaunchToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Processor time, the local server's included, with no waits and no drawing. The aim is 1 s.
void LaunchToLobby(benchmark::State& state) {
  TimeProgram(state, "velmora-drive", "script - --data '{0}'", &Cost::cpuSeconds);
}
BENCHMARK(LaunchToLobby)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

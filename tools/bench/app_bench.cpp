#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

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

// A program started in the background, ended with a request to quit when this goes.
class Background {
 public:
  Background(std::vector<std::string> arguments, const std::string& display = "") {
    std::vector<std::string> variables{"SDL_AUDIODRIVER=dummy"};
    if (!display.empty()) variables.push_back("DISPLAY=" + display);
    for (char** variable = environ; *variable; ++variable) {
      const std::string_view name = *variable;
      if (!name.starts_with("DISPLAY=") && !name.starts_with("SDL_VIDEODRIVER=")) variables.emplace_back(name);
    }
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    for (std::string& variable : variables) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&_pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) _pid = 0;
    posix_spawn_file_actions_destroy(&quiet);
  }

  ~Background() {
    if (!Runs()) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }

  pid_t Pid() const { return _pid; }
  bool Runs() {
    if (_pid && waitpid(_pid, nullptr, WNOHANG) != 0) _pid = 0;
    return _pid != 0;
  }

  // Its processor time so far, all of its threads together.
  double CpuSeconds() const {
    std::ifstream file(fmt::format("/proc/{}/stat", _pid));
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    // The fields after the program's name, which is in brackets: state is the 3rd field, user and system time the 14th
    // and 15th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / sysconf(_SC_CLK_TCK);
  }

 private:
  pid_t _pid = 0;
};

std::optional<std::string> Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  for (char buffer[256]; fgets(buffer, sizeof buffer, pipe);) text += buffer;
  if (pclose(pipe) != 0) return std::nullopt;
  return text.substr(0, text.find('\n'));
}

double CpuShare(const Background& program, double seconds) {
  const double before = program.CpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return (program.CpuSeconds() - before) / seconds;
}

// The game in a real window on a virtual display, and then that window taken off the screen, which the game hears as
// being minimised. The share of one processor that the game uses in each; the aim for the minimised game is next to
// none.
void MinimisedGame(benchmark::State& state) {
  constexpr double kSettleSeconds = 4;
  constexpr double kMeasureSeconds = 10;
  const std::string display = fmt::format(":{}", 100 + getpid() % 900);
  const fs::path data = fs::temp_directory_path() / fmt::format("velmora-minimised-{}", getpid());
  const std::string game = (fs::read_symlink("/proc/self/exe").parent_path() / "velmora").string();

  for (auto _ : state) {
    Background screen({"Xvfb", display, "-screen", "0", "1280x1440x24", "-nolisten", "tcp"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!screen.Runs()) return state.SkipWithError("Xvfb cannot start a display");
    Background velmora({game, "--offline", "--data", data.string()}, display);
    const auto window =
        Output(fmt::format("DISPLAY={} timeout 30 xdotool search --sync --pid {}", display, velmora.Pid()));
    if (!window) return state.SkipWithError("the game's window did not show, or xdotool is missing");
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    state.counters["shown_cpu_percent"] = CpuShare(velmora, kMeasureSeconds) * 100;

    if (!Output(fmt::format("DISPLAY={} xdotool windowunmap {}", display, *window)))
      return state.SkipWithError("xdotool cannot take the window away");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["minimised_cpu_percent"] = CpuShare(velmora, kMeasureSeconds) * 100;
    if (!velmora.Runs()) state.SkipWithError("the game ended while minimised");
  }
  fs::remove_all(data);
}
BENCHMARK(MinimisedGame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velmora

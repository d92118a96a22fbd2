/*
 * Prints log lines of sufficient level to stderr, passes every line to the listeners, and keeps a
 * capped list of engine errors, which are logged too. All of it shares one state behind one mutex,
 * which stays locked while the listeners run.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace velmora {
namespace {

constexpr std::array<std::string_view, 4> kLevelNames = {"debug", "info", "warning", "error"};
// A fault that repeats in every frame must not eat a long session's memory.
constexpr size_t kMaxEngineErrors = 1000;

LogLevel LevelFromEnvironment() {
  const char* name = std::getenv("VELMORA_LOG");
  // The index found becomes the level, so the names must keep the enum's order: "warning" is at 2,
  // as is LogLevel::Warning. An unset or unknown name gives Error.
  const auto found = std::ranges::find(kLevelNames, std::string_view(name ? name : ""));
  return found == kLevelNames.end() ? LogLevel::Error : static_cast<LogLevel>(found - kLevelNames.begin());
}

struct LogState {
  // Recursive, because Report logs while it holds the lock, and a listener may log from within its
  // call.
  std::recursive_mutex mutex;
  LogLevel printLevel = LevelFromEnvironment();
  // Each points into a living Listener, which takes its entry out when it is destroyed.
  std::vector<const std::function<void(LogLevel, std::string_view)>*> listeners;
  std::vector<std::string> engineErrors;
};

// Never destroyed, so that destructors may log.
LogState& State() {
  static auto* state = new LogState;
  return *state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  if (level >= state.printLevel) {
    const std::string line = fmt::format("[{}] {}\n", kLevelNames[static_cast<size_t>(level)], message);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // Goes by index and asks the size each time, since a listener that registers another may make
  // the vector move its elements.
  for (size_t i = 0; i < state.listeners.size(); ++i) (*state.listeners[i])(level, message);
}

void Log::SetPrintLevel(LogLevel level) {
  const std::lock_guard lock(State().mutex);
  State().printLevel = level;
}

Log::Listener::Listener(std::function<void(LogLevel, std::string_view)> onLine) : _onLine(std::move(onLine)) {
  const std::lock_guard lock(State().mutex);
  State().listeners.push_back(&_onLine);
}

Log::Listener::~Listener() {
  const std::lock_guard lock(State().mutex);
  std::erase(State().listeners, &_onLine);
}

void EngineErrors::Report(std::string_view message) {
  const std::lock_guard lock(State().mutex);
  // Past the cap an error is still logged but not kept, so Count stays at 1000 until Take empties
  // the list.
  if (State().engineErrors.size() < kMaxEngineErrors) State().engineErrors.emplace_back(message);
  Log::Error("engine error: {}", message);
}

void EngineErrors::ReportCaught(std::string_view where) {
  try {
    // Throws the exception being handled again to learn its type; with none being handled, this
    // ends the process.
    throw;
  } catch (const std::exception& error) {
    Report("{}: {}", where, error.what());
  } catch (...) {
    Report("{}: unknown exception", where);
  }
}

int EngineErrors::Count() {
  const std::lock_guard lock(State().mutex);
  return static_cast<int>(State().engineErrors.size());
}

std::vector<std::string> EngineErrors::Take() {
  const std::lock_guard lock(State().mutex);
  return std::exchange(State().engineErrors, {});
}

}  // namespace velmora

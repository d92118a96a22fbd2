#include "support/engine_test.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/register.h"
#include "engine/timing/time.h"

namespace velmora {

const std::filesystem::path& TestFolder() {
  static const std::filesystem::path kFolder = [] {
    std::string pattern = std::filesystem::temp_directory_path() / "velmora-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    return pattern;
  }();
  return kFolder;
}

void UseOwnDataFolder() {
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / testing::UnitTest::GetInstance()->current_test_info()->name());
}

testing::AssertionResult TookEngineError(std::string_view text) {
  const std::vector<std::string> errors = EngineErrors::Take();
  if (errors.empty()) return testing::AssertionFailure() << "there was no engine error";
  for (const std::string& error : errors) {
    if (error.find(text) == std::string::npos) return testing::AssertionFailure() << "another engine error: " << error;
  }
  return testing::AssertionSuccess();
}

EngineTest::EngineTest() {
  Clock::UseManual();
  Engine::Instance().Reset();
  Time::SetTimeScale(1);
  RegisterEngine();
}

EngineTest::~EngineTest() { Engine::Instance().Reset(); }

void EngineTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Instance().Step(kFrameSeconds);
}

void EngineTest::StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

bool EngineTest::StepUntil(const std::function<bool()>& condition, double limitSeconds) {
  for (double waited = 0; !condition(); waited += kFrameSeconds) {
    if (waited >= limitSeconds) return false;
    Step();
  }
  return true;
}

}  // namespace velmora

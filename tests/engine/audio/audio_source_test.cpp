#include "engine/audio/audio_source.h"

#include <cstdlib>

#include "engine/timing/time.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

// The parameter is the audio driver: one that swallows what it is given, and one that does not exist.
class AudioSourceTest : public EngineTest, public testing::WithParamInterface<std::string> {
 protected:
  AudioSourceTest() {
    setenv("SDL_AUDIODRIVER", GetParam().c_str(), 1);
    EXPECT_EQ(Speaker::Open(), GetParam() == "dummy");
    constexpr int kRate = 8000;
    _source->SetClip(std::make_shared<AudioClip>("second", kRate, 1, std::vector<int16_t>(kRate, 1000)));
  }
  ~AudioSourceTest() override { Speaker::Close(); }

  Ref<AudioSource> _source = Spawn<AudioSource>();
};

TEST_P(AudioSourceTest, LastsAsLongAsItsClipAtItsPitchWhateverTheTimeScale) {
  Time::SetTimeScale(0);
  _source->Play();
  StepSeconds(0.5);
  _source->SetPitch(2);
  StepSeconds(0.2);
  EXPECT_NEAR(_source->Position(), 0.9, 0.03);
  StepSeconds(0.1);
  EXPECT_FALSE(_source->IsPlaying());
}

TEST_P(AudioSourceTest, LoopsAndHoldsItsPlaceWhilePaused) {
  _source->SetLoop(true);
  _source->Play();
  StepSeconds(2.25);
  _source->Pause();
  StepSeconds(0.5);
  EXPECT_FALSE(_source->IsPlaying());
  _source->UnPause();
  EXPECT_TRUE(_source->IsPlaying());
  EXPECT_NEAR(_source->Position(), 0.25, 0.03);

  _source->SetActive(false);
  EXPECT_FALSE(_source->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioSourceTest, testing::Values("dummy", "absent"));

}  // namespace
}  // namespace velmora

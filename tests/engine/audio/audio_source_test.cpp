/*
 * Checks how long a source plays, how it loops and pauses, and what level reaches the sound
 * device. The source tests run once with a working driver and once with none, so a source's
 * position has to advance even where the speaker failed to open. The speaker's own test records to
 * a file instead and reads the sound back.
 */
#include "engine/audio/audio_source.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/files.h"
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
    // One second of sound, 8000 samples at 8000 a second, so positions below read as parts of the
    // clip.
    _source->SetClip(std::make_shared<AudioClip>("second", kRate, 1, std::vector<int16_t>(kRate, 1000)));
  }
  ~AudioSourceTest() override { Speaker::Close(); }

  // Initialised before the constructor's body, so the source exists before the speaker opens.
  Ref<AudioSource> _source = Spawn<AudioSource>();
};

TEST_P(AudioSourceTest, LastsAsLongAsItsClipAtItsPitchWhateverTheTimeScale) {
  Time::SetTimeScale(0);
  _source->Play();
  StepSeconds(0.5);
  _source->SetPitch(2);
  StepSeconds(0.2);
  // 0.5 s at pitch 1 and 0.2 s at pitch 2 make 0.9 s; the next 0.1 s passes the end.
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
  // 2.25 s is two rounds and a quarter, and the paused half second adds nothing.
  EXPECT_NEAR(_source->Position(), 0.25, 0.03);

  _source->SetActive(false);
  EXPECT_FALSE(_source->IsPlaying());
}

TEST(Speaker, SendsAClipToTheDeviceAtItsVolume) {
  const std::filesystem::path recording = TestFolder() / "speaker.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  ASSERT_TRUE(Speaker::Open());
  // A constant level, so any sample will do: 10000 at half volume is 5000, and the expected 3500
  // is 0.7 of that.
  const auto hum = std::make_shared<AudioClip>("hum", 8000, 1, std::vector<int16_t>(800, 10000));
  Speaker::Play(hum, {.volume = 0.5f, .pitch = 1.5f, .loop = true});

  int16_t heard = 0;
  // The device writes on its own time, so the file's last sample is polled for up to about ten
  // seconds.
  for (int tries = 0; heard == 0 && tries < 1000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string bytes = Files::Read(recording);
    if (bytes.size() >= sizeof heard) std::memcpy(&heard, bytes.data() + bytes.size() - sizeof heard, sizeof heard);
  }
  Speaker::Close();
  // Half, less the mixer's headroom.
  EXPECT_NEAR(heard, 3500, 100);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioSourceTest, testing::Values("dummy", "absent"));

}  // namespace
}  // namespace velmora

/*
 * Checks sound, music, reminders and vibration, and the switches in SettingManager that silence
 * them. Audio::AudioManager plays clips and returns an id for each, by which GetAudio finds it
 * until it ends; AudioManager without the prefix goes by sound names and table ids. The tests move
 * time on with Step and StepSeconds, so fades and endings are read at chosen moments.
 */
#include "configs/global_config_manager.h"
#include "configs/table_manager.h"
#include "engine/data/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "platform/device.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "ui/audio/audio_engine.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/haptics.h"
#include "ui/audio/notification_manager.h"
#include "ui/audio/setting_manager.h"

namespace velmora {
namespace {

class AudioTest : public InterfaceTest {
 protected:
  static Audio::AudioManager& Channels() { return Audio::AudioManager::Instance(); }
  // A hundred zero samples at a hundred a second on one channel: the clip lasts one second, which
  // the tests of fades and endings count on.
  static AudioClipPtr Silence() { return std::make_shared<AudioClip>("second", 100, 1, std::vector<int16_t>(100)); }
};

TEST_F(AudioTest, NewMusicCrossFadesWithTheOld) {
  const int old = Channels().PlayMusic(Silence(), 1, /*loop=*/true);
  // Lets the first track finish its own fade-in. A quarter of a second into the change the old one
  // is at 0.75 and the new one at 0.25, an even fade of one second.
  StepSeconds(1.1);
  const int fresh = Channels().PlayMusic(Silence(), 1, /*loop=*/true);
  StepSeconds(0.25);
  EXPECT_NEAR(Channels().GetAudio(old)->Volume(), 0.75, 0.02);
  EXPECT_NEAR(Channels().GetAudio(fresh)->Volume(), 0.25, 0.02);
  StepSeconds(1);
  EXPECT_FALSE(Channels().GetAudio(old));
}

TEST_F(AudioTest, MusicWaitsWhileSwitchedOffAndSurvivesBeingResumedWithoutFocus) {
  SettingManager::Instance().SetMusicClose(true);
  AudioManager::Instance().PlayMusic("bgm_lobby", true);
  AudioManager::Instance().ResumeAllMusic();
  Step();
  EXPECT_FALSE(Channels().AnyMusicPlaying());

  Engine::Instance().SetFocused(false);
  SettingManager::Instance().SetMusicClose(false);
  Step();
  Engine::Instance().SetFocused(true);
  Step();
  EXPECT_TRUE(Channels().AnyMusicPlaying());
}

TEST_F(AudioTest, ASoundEndsWithItsClipItsSceneOrTheSwitch) {
  // The switch comes last because it stays off afterwards, and a sound asked for by name is then
  // refused with -1.
  const Action<> endings[] = {[] { StepSeconds(1); }, [] { Scene::Change("Next"); },
                              [] { SettingManager::Instance().SetSoundClose(true); }};
  const int music = Channels().PlayMusic(Silence(), 1, /*loop=*/true, /*persist=*/true);
  for (const Action<>& end : endings) {
    const int sound = Channels().PlaySound(Silence());
    Step();
    EXPECT_TRUE(Channels().GetAudio(sound));
    end();
    Step();
    EXPECT_FALSE(Channels().GetAudio(sound));
  }
  EXPECT_TRUE(Channels().GetAudio(music));
  EXPECT_EQ(AudioManager::Instance().PlaySound("sfx_button_m"), -1);
  Preferences::Close();
  EXPECT_TRUE(SettingManager::Instance().SoundClose());
}

TEST_F(AudioTest, EveryRowOfTheSoundTableHasItsClip) {
  const auto rows = TableManager::Instance().GetTable<TableSound>("configs/global");
  ASSERT_FALSE(rows.empty());
  AudioManager& audio = AudioManager::Instance();
  for (const auto& row : rows) {
    const std::string name = GlobalConfigManager::Instance().GetSoundName(row->id);
    // A row may hold music or a sound effect: only a name that does not load as music is played by
    // its id.
    EXPECT_TRUE(audio.LoadAudio(AudioType::MUSIC, name) || audio.PlaySound(row->id) > 0) << name;
  }
  EXPECT_EQ(audio.PlaySound(-7), -1);
}

TEST_F(AudioTest, LeavingSchedulesFourRemindersHoweverFarOff) {
  struct Phone : RemindersPort {
    void SendNotification(const Reminder& reminder) override { scheduled.push_back(reminder); }
    void ClearScheduledNotifications() override { scheduled.clear(); }
    std::vector<Reminder> scheduled;
  };
  const KeptPort keptReminders(reminders);
  const Phone& phone = reminders.Emplace<Phone>();
  NotificationManager::Instance().RegistLocalNotifications();
  EXPECT_EQ(phone.scheduled.size(), 4);

  const auto row = std::make_shared<TablePushNotification>();
  row->text = "UI_button_play";
  // 3'000'000 seconds are 3'000'000'000 milliseconds, more than a signed 32-bit number can hold,
  // so the delay needs a wider type.
  row->timeInSecond = 3'000'000;
  // Five rows are cut to four and three still give four. The size also shows that older reminders
  // are cleared first, since Phone only appends.
  for (const size_t rows : {5, 3}) {
    NotificationManager::Instance().RegistLocalNotifications(Rows<TablePushNotification>(rows, row));
    ASSERT_EQ(phone.scheduled.size(), 4) << rows;
  }
  EXPECT_EQ(phone.scheduled.back().delayMs, 3'000'000'000);
  EXPECT_EQ(phone.scheduled.back().title, "Velmora");
  EXPECT_EQ(phone.scheduled.back().message, "Play");
}

TEST_F(AudioTest, PulsesOnlyWhileVibrationIsOn) {
  ScriptedDevice& device = ScriptedDevice::Use();
  HapticsManager::Init();
  ShakeManager::Instance().OpenShake();
  ShakeManager::Instance().Shake(HapticTypes::None);
  SettingManager::Instance().SetShakeClose(true);
  ShakeManager::Instance().OpenShake();
  // One pattern of one step, from the first OpenShake: neither HapticTypes::None nor the pulse
  // asked for after SetShakeClose(true) reaches the device.
  EXPECT_EQ(device.patterns, (std::vector<std::vector<VibrationStep>>{{{40, 120}}}));
}

}  // namespace
}  // namespace velmora

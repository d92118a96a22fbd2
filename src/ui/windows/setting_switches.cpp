/*
 * Ties a window's setting buttons to the setting manager through one table, which both functions
 * walk. Bind only attaches the taps, so the window must call Show itself for the first drawing.
 */
#include "ui/windows/setting_switches.h"

#include <fmt/format.h>

#include "engine/scene/node.h"
#include "ui/audio/setting_manager.h"

namespace velmora::SettingSwitches {
namespace {

struct Switch {
  std::string_view name;
  // The settings are kept as "closed" flags, so true means off.
  bool (SettingManager::*isOff)() const;
  void (SettingManager::*setOff)(bool);
};

constexpr Switch kSwitches[] = {
    {"MusicButton", &SettingManager::MusicClose, &SettingManager::SetMusicClose},
    {"SoundButton", &SettingManager::SoundClose, &SettingManager::SetSoundClose},
    {"ShakeButton", &SettingManager::ShakeClose, &SettingManager::SetShakeClose},
};

}  // namespace

void Bind(UIWindowBase& window, std::string_view group) {
  for (const Switch& setting : kSwitches) {
    const std::string path = fmt::format("{}/{}", group, setting.name);
    if (!window.Find(path)) continue;
    // The handler holds the window by reference and must not outlive it. The table entry is static
    // and stays valid, while the group is copied because its view may not.
    window.OnClick(path, [&window, &setting, group = std::string(group)] {
      SettingManager& settings = SettingManager::Instance();
      (settings.*setting.setOff)(!(settings.*setting.isOff)());
      Show(window, group);
    });
  }
}

void Show(const UIWindowBase& window, std::string_view group) {
  for (const Switch& setting : kSwitches) {
    const Ref<Node> button = window.Find(fmt::format("{}/{}", group, setting.name));
    if (!button) continue;
    const bool off = (SettingManager::Instance().*setting.isOff)();
    button->Child("OpenIcon")->SetActive(!off);
    button->Child("CloseIcon")->SetActive(off);
  }
}

}  // namespace velmora::SettingSwitches

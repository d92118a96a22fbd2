/*
 * Describes a Linux desktop as the game's device and gives it an address opener and a clipboard.
 * The machine is described once, when the device is made, from uname, SDL, the environment and two
 * id files; after that the description stays as it was. Being offline is a flag given at the
 * start, and no network is probed for it.
 */
#include <SDL.h>
#include <glib.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "platform/device.h"

namespace velmora {
namespace {

// A random id kept in the data folder, so that nothing identifies the machine itself.
std::string LastingId(std::string_view fileName) {
  // A file that is missing or does not hold a valid UUID is replaced with a new id, so a damaged
  // one heals itself but the old id is lost.
  const std::filesystem::path file = Files::DataFolder() / fileName;
  if (const auto kept = Files::TryRead(file); kept && g_uuid_string_is_valid(kept->c_str())) return *kept;
  const std::unique_ptr<char, decltype(&g_free)> id(g_uuid_string_random(), g_free);
  Files::Write(file, id.get());
  return id.get();
}

// TZ wins if it is set and not empty. Otherwise the name is read from where /etc/localtime points:
// /usr/share/zoneinfo/Europe/Paris gives Europe/Paris. If the link cannot be read the target is
// empty, which ends in UTC like any path without the zone folder.
std::string TimeZoneName() {
  constexpr std::string_view kZoneFolder = "zoneinfo/";
  if (const char* name = std::getenv("TZ"); name && *name) return name;
  std::error_code ignored;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", ignored);
  const size_t folder = target.find(kZoneFolder);
  return folder == std::string::npos ? "UTC" : target.substr(folder + kZoneFolder.size());
}

DeviceInfo DescribeMachine(bool keepsIds) {
  utsname system{};
  uname(&system);
  // The device id loses its dashes, 36 characters becoming 32, while the advertising id keeps
  // them. Without keepsIds both are empty and no id file is read or written.
  DeviceInfo info{.id = keepsIds ? Strings::Replace(LastingId("device-id"), "-", "") : "",
                  .advertisingId = keepsIds ? LastingId("advertising-id") : "",
                  .model = "Linux desktop",
                  .name = "desktop",
                  .operatingSystem = fmt::format("{} {}", system.sysname, system.release),
                  .processor = system.machine,
                  .processorCount = SDL_GetCPUCount(),
                  .memoryMegabytes = SDL_GetSystemRAM(),
                  .language = "en",
                  .timeZone = TimeZoneName()};
  // SDL lists the locales by preference in one block that the caller frees, so the first entry is
  // the one to use. "C" names no real language and leaves English in place.
  const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locale(SDL_GetPreferredLocales(), SDL_free);
  if (locale && locale->language && std::string_view(locale->language) != "C") {
    info.language = locale->language;
    if (locale->country) info.country = locale->country;
  }
  return info;
}

// SDL hands an address to xdg-open from a process of its own and reports success before xdg-open has even been looked
// for, so a desktop without it would open nothing and say nothing.
bool CanOpenPages() {
  const std::unique_ptr<char, decltype(&g_free)> opener(g_find_program_in_path("xdg-open"), g_free);
  return opener != nullptr;
}

class DesktopDevice final : public Device {
 public:
  DesktopDevice(bool offline, bool keepsIds) : _info(DescribeMachine(keepsIds)), _offline(offline) {}

  const DeviceInfo& Info() const override { return _info; }
  SafeAreaInsets SafeArea() const override { return {}; }
  void Vibrate(int) override {}

  Reachability InternetReachability() const override {
    return _offline ? Reachability::NotReachable : Reachability::LocalNetwork;
  }

  // Addresses also come from the server, and the desktop would as readily open a file or start a program.
  bool OpenUrl(std::string_view url) override {
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("mailto:")) {
      Log::Warning("only web and mail addresses are opened");
      return false;
    }
    if (!CanOpenPages()) {
      Log::Warning("cannot open an address: nothing here opens web pages");
      return false;
    }
    // SDL needs a null-terminated string, which a string_view does not promise, hence the copy.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
      Log::Warning("cannot open an address: {}", SDL_GetError());
      return false;
    }
    return true;
  }

  std::string Clipboard() const override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return _clipboardWithoutDisplay;
    // The text is copied into the result before the temporary pointer frees SDL's buffer at the
    // end of the statement.
    return std::unique_ptr<char, decltype(&SDL_free)>(SDL_GetClipboardText(), SDL_free).get();
  }

  void SetClipboard(std::string_view text) override {
    // Kept even when there is a display; SDL's clipboard works only once its video part has
    // started, and until then this copy is what Clipboard returns.
    _clipboardWithoutDisplay = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(_clipboardWithoutDisplay.c_str());
  }

 private:
  DeviceInfo _info;
  bool _offline;
  std::string _clipboardWithoutDisplay;
};

}  // namespace

std::shared_ptr<Device> MakeDesktopDevice(bool offline, bool keepsIds) {
  return std::make_shared<DesktopDevice>(offline, keepsIds);
}

}  // namespace velmora

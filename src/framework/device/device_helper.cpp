/*
 * Answers questions about the device, the app and the screen, mostly by reading the platform's
 * device description and turning it into the names and numbers that callers expect. Requests to
 * the platform, such as notifications, go through one function that contains their failures. The
 * advertising id arrives by callback and is kept in a variable of this file until it is asked for.
 */
#include "framework/device/device_helper.h"

#include <map>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/render/screen.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/utils.h"
#include "platform/app_host.h"
#include "platform/device.h"

namespace velmora {
namespace {

const DeviceInfo& Info() { return thisDevice->Info(); }

// The numbers of "16.1.1", with 0 for one that is missing.
int VersionNumber(std::string_view version, size_t index) {
  const std::vector<std::string> numbers = Strings::SplitNonEmpty(version, '.');
  // A part that does not parse as a number also counts as 0.
  return index < numbers.size() ? Numbers::TryParseInt(numbers[index]).value_or(0) : 0;
}

// Written only by a successful callback and read through GetADID.
std::string advertisingId;

}  // namespace

namespace DeviceHelper {

std::string GetAppVersion() { return VELMORA_VERSION; }

int GetVersionCode() { return Numbers::ParseInt(AssetConfigController::Instance().VersionCode); }

std::string GetUserAgent() { return fmt::format("Velmora/{}/{}", GetPlatformString(), GetAppVersion()); }

std::string GetPlatformString() { return "Google"; }

int64_t GetTotalMemory() { return Info().memoryMegabytes; }

std::string GetDeviceModel() { return Info().model; }

// The shape alone decides, not the physical size or the model.
std::string GetDeviceType() { return CommonUtils::IsAtMost16By10() ? "tablet" : "phone"; }

std::string GetCPU() { return Info().processor; }

std::string GetOSName() { return Info().operatingSystem; }

std::string GetOSVersion() { return GetOSName(); }

// The search for digits starts at "API-" when that is present, so "Android OS 13 / API-33" gives
// {33, 0} and not 13. Without it, "iOS 16.1.1" gives {16, 1}. A name with no digits gives {0, 0}.
OSVersion ParseOSVersion(std::string_view osName) {
  const size_t apiLevel = osName.find("API-");
  const size_t start = osName.find_first_of("0123456789", apiLevel == std::string_view::npos ? 0 : apiLevel);
  if (start == std::string_view::npos) return {};
  // When the version runs to the end of the name, the search returns npos; the count is then
  // larger than what remains, and substr cuts it to the end.
  const std::string_view version = osName.substr(start, osName.find_first_not_of("0123456789.", start) - start);
  return {VersionNumber(version, 0), VersionNumber(version, 1)};
}

std::string GetLanguage() {
  // Built once, on the first call. Chinese is absent because its name depends on the country as
  // well.
  static const std::map<std::string, std::string> kNames = {
      {"ar", "Arabic"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},  {"el", "Greek"},
      {"en", "English"},   {"es", "Spanish"},    {"fi", "Finnish"},    {"fr", "French"},  {"he", "Hebrew"},
      {"hi", "Hindi"},     {"hu", "Hungarian"},  {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},
      {"ko", "Korean"},    {"nb", "Norwegian"},  {"nl", "Dutch"},      {"pl", "Polish"},  {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sv", "Swedish"},    {"th", "Thai"},    {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
  };
  const std::string& country = Info().country;
  if (Info().language == "zh") {
    // Traditional for Taiwan, Hong Kong and Macao; any other country, or an empty one, gives
    // Simplified.
    return country == "TW" || country == "HK" || country == "MO" ? "ChineseTraditional" : "ChineseSimplified";
  }
  const auto found = kNames.find(Info().language);
  return found == kNames.end() ? "Unknown" : found->second;
}

std::string GetRegion() { return GetLanguage(); }

std::string GetCountry() { return GetLanguage(); }

std::string GetTimezone() { return Info().timeZone.empty() ? "UNKNOWN" : Info().timeZone; }

uint64_t CurrentTimeMillis() { return Clock::UnixMilliseconds(); }

std::string GetResolution() {
  return fmt::format("{} x {}", DisplayMetricsUtil::RenderedPixelsWidth(), DisplayMetricsUtil::RenderedPixelsHeight());
}

// Width over height, so a screen in portrait gives less than 1: 1080 by 2160 is 0.5.
float GetScreenWHRate() { return Screen::Size().x / Screen::Size().y; }

bool IsWideScreenDevice() { return CommonUtils::IsWideScreenDevice(); }

void CallActivityFunction(const std::string& methodName, const std::vector<std::string>& args) {
  try {
    // The arguments travel as strings, so callers convert their numbers first.
    appHost->CallActivity(methodName, args);
  } catch (const std::exception& error) {
    // The caller gets no sign of the failure, so nothing may depend on the call having taken
    // effect.
    DebugUtil::LogWarning(error);
  }
}

void ScheduleLocalNotification(int id, const std::string& title, const std::string& message, int64_t seconds,
                               bool /*sound*/) {
  // The id is the same one that CancelNotification sends, so a caller must keep it to cancel the
  // notification later.
  CallActivityFunction("ScheduleLocalNotification", {std::to_string(id), title, message, std::to_string(seconds)});
}

void CancelNotification(int id) { CallActivityFunction("CancelNotification", {std::to_string(id)}); }

}  // namespace DeviceHelper

namespace SystemInfomation {

void OnRuntimeLoad() { CommonUtils::GetADIDByPlatformAsync(RequestADIDCallback); }

void RequestADIDCallback(const std::string& adid, bool success, const std::string& /*error*/) {
  // A failed request leaves the earlier value in place.
  if (success) advertisingId = adid;
}

// The reference is to the variable itself, so a caller that keeps it sees a later answer too.
const std::string& GetADID() { return advertisingId; }

}  // namespace SystemInfomation
}  // namespace velmora

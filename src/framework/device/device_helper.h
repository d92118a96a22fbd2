#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/enum_names.h"
#include "proto/common.enums.h"

namespace velmora {

// What the servers and the analytics are told of the device.
namespace DeviceHelper {

NAMED_ENUM(NetworkStatus, Unknown, NoNetwork, Cellular, Wifi);

struct OSVersion {
  int main = 0;
  int secondary = 0;

  bool operator==(const OSVersion&) const = default;
};

// The device's id is the profile's (storage/device_id.h).
std::string GetAppVersion();
// Rises with every release.
int GetVersionCode();
std::string GetUserAgent();
constexpr Platform GetPlatform() { return Platform::Google; }
std::string GetPlatformString();

// In megabytes.
int64_t GetTotalMemory();
std::string GetDeviceModel();
// "phone" or "tablet", by the screen's shape.
std::string GetDeviceType();
std::string GetCPU();
std::string GetOSName();
std::string GetOSVersion();
// The API level on Android, and elsewhere the first two numbers of the description.
OSVersion ParseOSVersion(std::string_view osName);
inline OSVersion GetOSVersionNumbers() { return ParseOSVersion(GetOSName()); }

// All three give the language's English name, such as "ChineseSimplified".
std::string GetLanguage();
std::string GetRegion();
std::string GetCountry();
std::string GetTimezone();
uint64_t CurrentTimeMillis();

// GetNetworkStatus is the connection's (network/network_status.h).
inline std::string GetLocalIp() { return "0.0.0.0"; }
inline std::string GetSchemeParams() { return {}; }

// As it was when first asked for.
std::string GetResolution();
float GetScreenWHRate();
bool IsWideScreenDevice();
constexpr bool IsNative() { return true; }
constexpr bool IsIOSOrAndroid() { return true; }
constexpr bool IsFullScreenIOS() { return false; }
constexpr bool IsFullScreenIOSPortrait() { return false; }

// A failure is logged and goes no further.
void CallActivityFunction(const std::string& methodName, const std::vector<std::string>& args = {});
void ScheduleLocalNotification(int id, const std::string& title, const std::string& message, int64_t seconds,
                               bool sound = true);
void CancelNotification(int id);

}  // namespace DeviceHelper

// The platform that the game presents itself as, to its servers and in its choice of assets.
namespace RunOSType {
inline constexpr bool IsAndroid = true;
inline constexpr bool IsEditor = false;
inline constexpr bool IsIOS = false;
}  // namespace RunOSType

// Fetches the advertising id and keeps it.
namespace SystemInfomation {

// Called once as the app starts.
void OnRuntimeLoad();
void RequestADIDCallback(const std::string& adid, bool success, const std::string& error);
// Empty until the platform has answered.
const std::string& GetADID();

}  // namespace SystemInfomation
}  // namespace velmora

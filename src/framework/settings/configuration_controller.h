#pragma once

#include <string>
#include <vector>

#include "engine/data/enum_names.h"

namespace velmora {

template <class C>
class FieldBuilder;

// Anything but RELEASE selects the beta servers and shows the debug overlays.
NAMED_ENUM(VersionStatus, RELEASE, DEBUG, LOCAL);

// Where the app is deployed: its servers, keys and links. Whatever depends on the environment is there twice, and the
// accessors choose by `version`.
struct ConfigurationController {
  static constexpr char ConfigurationControllerPath[] = "Settings/ConfigurationController";
  static constexpr int kDefaultTimeoutSeconds = 15;

  static ConfigurationController& Instance();
  static void DescribeFields(FieldBuilder<ConfigurationController> fields);

  // Points the game at other servers, such as a local one whose port is known only at run time. Call it before the
  // connection is first used. The resource address is a folder.
  void OverrideServers(const std::string& apiServerUrl, std::string resServerUrl);

  bool IsRelease() const { return version == VersionStatus::RELEASE; }
  const std::string& APIServerURL() const { return IsRelease() ? API_Server_URL_Release : API_Server_URL_Beta; }
  const std::string& APIServerSecret() const {
    return IsRelease() ? API_Server_Secret_Release : API_Server_Secret_Beta;
  }
  int APIServerTimeout() const { return IsRelease() ? API_Server_Timeout_Release : API_Server_Timeout_Beta; }
  const std::string& ResServerURL() const { return IsRelease() ? Res_Server_URL_Release : Res_Server_URL_Beta; }
  const std::string& ChatAppId() const { return IsRelease() ? Chat_App_Id_Release : Chat_App_Id_Beta; }
  bool BuildAppBundle() const { return IsRelease() ? ReleaseBuildAppBundle : DebugBuildAppBundle; }
  const std::string& APIConfigClassName() const { return API_Config_Class_Name; }
  bool SocketIOEnabled() const { return Socket_IO_Enabled; }
  bool ServerNotificationEnabled() const { return Server_Notification_Enabled; }

  // The numbers of the permissions that a social login asks for.
  std::vector<int> SocialLoginPermissions() const;
  // The file beside the resource folder that switches the tracking prompt.
  std::string TrackingVersionURL() const;

  VersionStatus version = VersionStatus::DEBUG;
  std::string API_Config_Class_Name;
  std::string API_Server_URL_Release;
  std::string API_Server_Secret_Release;
  int API_Server_Timeout_Release = kDefaultTimeoutSeconds;
  std::string API_Server_URL_Beta;
  std::string API_Server_Secret_Beta;
  int API_Server_Timeout_Beta = kDefaultTimeoutSeconds;
  bool Socket_IO_Enabled = false;
  bool Server_Notification_Enabled = false;
  std::string Res_Server_URL_Release;
  std::string Res_Server_URL_Beta;
  std::string Chat_App_Id_Release;
  std::string Chat_App_Id_Beta;

  // The key of AESUtils, as text.
  std::string _AesKey;
  // The key and vector of RijndaelManager, as Base64. Changing them makes every saved profile unreadable.
  std::string StorageKey;
  std::string StorageIV;

  bool kUserPermissionLoginToken = true;
  bool kUserPermissionBasicInfo = true;
  bool kUserPermissionPublish = false;
  bool kUserPermissionFriendList = true;
  // Where profile pictures come from, without a closing slash.
  std::string SocialPictureHost;

  std::string PrivacyPolicyURL;
  std::string TermsOfServiceURL;

  // For whoever packages the app.
  bool AndroidKeyStoreUseConfiguration = false;
  std::string AndroidKeyStorePath;
  std::string AndroidKeyStorePass;
  std::string AndroidKeyStoreAlias;
  std::string AndroidKeyStoreAliasPass;
  bool iOSAddPushNotification = false;
  bool iOSAddSignInWithApple = false;
  bool DebugBuildAppBundle = false;
  bool ReleaseBuildAppBundle = false;
};

struct DebugConfigController {
  static constexpr char DebugConfigControllerPath[] = "Settings/DebugConfigController";

  static DebugConfigController& Instance();
  static void DescribeFields(FieldBuilder<DebugConfigController> fields);

  int _maxEnergy = 5;
};

}  // namespace velmora

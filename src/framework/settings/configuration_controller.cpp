/*
 * Loads the deployment and debug settings, ties their members to field names, and derives a few
 * values from them. OverrideServers changes the shared record in place, so addresses read earlier
 * do not follow it. The derived values are worked out anew at each call and therefore reflect the
 * latest settings.
 */
#include "framework/settings/configuration_controller.h"

#include "framework/settings/settings_asset.h"

namespace velmora {

ConfigurationController& ConfigurationController::Instance() {
  return LoadSettings<ConfigurationController>(ConfigurationControllerPath);
}

// Field names are given as text, apart from the member names, so renaming a member does not rename
// its field. A new member needs its own line here to be among the described fields.
void ConfigurationController::DescribeFields(FieldBuilder<ConfigurationController> fields) {
  using Settings = ConfigurationController;
  fields.Add("version", &Settings::version);
  fields.Add("API_Config_Class_Name", &Settings::API_Config_Class_Name);
  fields.Add("API_Server_URL_Release", &Settings::API_Server_URL_Release);
  fields.Add("API_Server_Secret_Release", &Settings::API_Server_Secret_Release);
  fields.Add("API_Server_Timeout_Release", &Settings::API_Server_Timeout_Release);
  fields.Add("API_Server_URL_Beta", &Settings::API_Server_URL_Beta);
  fields.Add("API_Server_Secret_Beta", &Settings::API_Server_Secret_Beta);
  fields.Add("API_Server_Timeout_Beta", &Settings::API_Server_Timeout_Beta);
  fields.Add("Socket_IO_Enabled", &Settings::Socket_IO_Enabled);
  fields.Add("Server_Notification_Enabled", &Settings::Server_Notification_Enabled);
  fields.Add("Res_Server_URL_Release", &Settings::Res_Server_URL_Release);
  fields.Add("Res_Server_URL_Beta", &Settings::Res_Server_URL_Beta);
  fields.Add("Chat_App_Id_Release", &Settings::Chat_App_Id_Release);
  fields.Add("Chat_App_Id_Beta", &Settings::Chat_App_Id_Beta);
  fields.Add("_AesKey", &Settings::_AesKey);
  fields.Add("StorageKey", &Settings::StorageKey);
  fields.Add("StorageIV", &Settings::StorageIV);
  fields.Add("kUserPermissionLoginToken", &Settings::kUserPermissionLoginToken);
  fields.Add("kUserPermissionBasicInfo", &Settings::kUserPermissionBasicInfo);
  fields.Add("kUserPermissionPublish", &Settings::kUserPermissionPublish);
  fields.Add("kUserPermissionFriendList", &Settings::kUserPermissionFriendList);
  fields.Add("SocialPictureHost", &Settings::SocialPictureHost);
  fields.Add("PrivacyPolicyURL", &Settings::PrivacyPolicyURL);
  fields.Add("TermsOfServiceURL", &Settings::TermsOfServiceURL);
  fields.Add("AndroidKeyStoreUseConfiguration", &Settings::AndroidKeyStoreUseConfiguration);
  fields.Add("AndroidKeyStorePath", &Settings::AndroidKeyStorePath);
  fields.Add("AndroidKeyStorePass", &Settings::AndroidKeyStorePass);
  fields.Add("AndroidKeyStoreAlias", &Settings::AndroidKeyStoreAlias);
  fields.Add("AndroidKeyStoreAliasPass", &Settings::AndroidKeyStoreAliasPass);
  fields.Add("iOSAddPushNotification", &Settings::iOSAddPushNotification);
  fields.Add("iOSAddSignInWithApple", &Settings::iOSAddSignInWithApple);
  fields.Add("DebugBuildAppBundle", &Settings::DebugBuildAppBundle);
  fields.Add("ReleaseBuildAppBundle", &Settings::ReleaseBuildAppBundle);
}

void ConfigurationController::OverrideServers(const std::string& apiServerUrl, std::string resServerUrl) {
  // The pages that the game server serves move with it.
  for (std::string* page : {&PrivacyPolicyURL, &TermsOfServiceURL}) {
    // This must run before the release address is replaced below, since it recognises pages by the
    // old one. The added slash demands a whole address: with the old server S, "S/terms" moves but
    // "S2/terms" stays. Without the check for empty, each page starting with a slash would match.
    if (!API_Server_URL_Release.empty() && page->starts_with(API_Server_URL_Release + '/'))
      *page = apiServerUrl + page->substr(API_Server_URL_Release.size());
  }
  // AssetBundleDownloadPath appends the platform's folder name directly, so the address has to end
  // in a slash.
  if (!resServerUrl.ends_with('/')) resServerUrl += '/';
  // Both environments get the same address, so the override works whatever `version` says.
  API_Server_URL_Release = API_Server_URL_Beta = apiServerUrl;
  Res_Server_URL_Release = Res_Server_URL_Beta = resServerUrl;
}

std::vector<int> ConfigurationController::SocialLoginPermissions() const {
  std::vector<int> permissions;
  int number = 0;
  for (const bool wanted :
       {kUserPermissionLoginToken, kUserPermissionBasicInfo, kUserPermissionPublish, kUserPermissionFriendList}) {
    // Counted before the test, so a permission that is not wanted still uses up its number. With
    // the default flags true, true, false, true the result is 1, 2, 4.
    ++number;
    if (wanted) permissions.push_back(number);
  }
  return permissions;
}

// "host/res/" first loses its closing slash, then its last part, and gives "host/att.version".
// Without the first step the cut would only remove the closing slash, and the file would be sought
// inside the resource folder. An address without any slash is kept whole.
std::string ConfigurationController::TrackingVersionURL() const {
  std::string folder = ResServerURL();
  if (folder.ends_with('/')) folder.pop_back();
  return folder.substr(0, folder.rfind('/')) + "/att.version";
}

DebugConfigController& DebugConfigController::Instance() {
  return LoadSettings<DebugConfigController>(DebugConfigControllerPath);
}

// Energy is the one value described here; it stays at the default of its declaration unless the
// settings supply another.
void DebugConfigController::DescribeFields(FieldBuilder<DebugConfigController> fields) {
  fields.Add("_maxEnergy", &DebugConfigController::_maxEnergy);
}

}  // namespace velmora

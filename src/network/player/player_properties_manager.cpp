/*
 * Runs two exchanges with the server, one that downloads the personas and one that uploads a
 * description of the device and the profile, and works out the player's purchase type. Init starts
 * them, and Update repeats them on two separate timers. The downloaded personas live in _personas
 * and in the preferences, while an upload builds its own message from the profile. The purchase
 * type comes from the profile, the remote-config flags and the campaign, and recorded revenue
 * outranks the other sources.
 */
#include "network/player/player_properties_manager.h"

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/core/utf8.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/device/device_helper.h"
#include "framework/services/account_ports.h"
#include "network/api_manager.h"
#include "network/network_status.h"
#include "network/ports.h"
#include "proto/others.pb.h"
#include "proto/personas_api.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// The remote-config flags, in the order in which they count.
constexpr std::pair<const char*, PlayerPurchaseType> kPredictions[] = {
    {"purchase_probability_most_likely", PlayerPurchaseType::HIGH_POSSIBILITY_TO_PAY},
    {"purchase_probability_middle", PlayerPurchaseType::LOW_POSSIBILITY_TO_PAY},
    {"purchase_probability_least_likely", PlayerPurchaseType::NO_POSSIBILITY_TO_PAY},
};

void Describe(const StorageCommon& common, proto::Personas& personas) {
  personas.set_player_id(common.PlayerId());
  personas.set_player_type(networkAccount->HasBindFacebook() ? 1 : 0);
  personas.set_platform("android");
  personas.set_installed_at(common.InstalledAt());
  personas.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
  personas.set_device_model(DeviceHelper::GetDeviceModel());
  personas.set_device_type(DeviceHelper::GetDeviceType());
  personas.set_device_os_version(DeviceHelper::GetOSVersion());
  personas.set_device_language(DeviceHelper::GetLanguage());
  personas.set_network_type(EnumName(DeviceHelper::GetNetworkStatus()));
  personas.set_client_version(common.NaviveVersion());
  personas.set_country(common.Country());
  personas.set_res_version(common.ResVersion());
  personas.set_device_id(common.DeviceId());
  personas.set_email(common.Email().value_or(""));
  personas.set_facebook_email(common.FacebookEmail());
  personas.set_facebook_name(common.FacebookName());
  personas.set_facebook_id(common.FacebookId());
}

// The first pattern that fits the campaign and names a type.
PlayerPurchaseType TypeOfCampaign(const std::string& campaign, const std::string& patternsJson) {
  const auto patterns = Json::TryParse(patternsJson);
  if (!patterns || !patterns->IsObject()) return PlayerPurchaseType::UNKNOWN;
  for (const auto& [pattern, value] : patterns->Members()) {
    // A value may be a JSON number or a string: 2 and "2" both give 2. Text that is no number
    // gives 0 and is passed over. With {"Summer Sale": 2}, the campaign us_SummerSale_01 gives
    // type 2.
    const int type = Numbers::TryParseInt(value.IsString() ? value.AsString() : value.Dump()).value_or(0);
    if (type >= 1 && PlayerPropertiesManager::FuzzyContains(campaign, pattern)) return PlayerPurchaseType{type};
  }
  return PlayerPurchaseType::UNKNOWN;
}

}  // namespace

PlayerPropertiesManager::PlayerPropertiesManager() : _personas(std::make_unique<proto::Personas>()) {}

// Defined here, where proto::Personas is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
PlayerPropertiesManager::~PlayerPropertiesManager() = default;

void PlayerPropertiesManager::Init(Action<bool> callback) {
  // Loading comes first, so that the stored personas are there until the download replaces them.
  // The upload does not wait for that download.
  Load();
  Sync(std::move(callback));
  Upload();
  FetchPlayerPurchaseType();
}

void PlayerPropertiesManager::Load() {
  if (!Preferences::HasKey(PLAYER_PROPERTIES_KEY)) return;
  const auto encoded = Base64::Decode(Preferences::GetString(PLAYER_PROPERTIES_KEY));
  // A failed parse can leave the message partly filled, so it is emptied.
  if (!encoded || !_personas->ParseFromString(*encoded)) _personas->Clear();
}

void PlayerPropertiesManager::Save() const {
  // The wire bytes are binary, and Base64 turns them into text that a preference string can hold.
  Preferences::SetString(PLAYER_PROPERTIES_KEY, Base64::Encode(Wire::Encode(*_personas)));
}

void PlayerPropertiesManager::Sync(Action<bool> callback) {
  // The lock is taken in the same step that tests it. A refused call leaves it set, since it
  // belongs to the download still running.
  if (std::exchange(_syncLock, true)) return callback(false);
  networkRemoteConfig->FetchDataAsync();

  // Shared by both outcomes: null means failure, and so does a reply without personas. The lock is
  // released before the callback, which may therefore start the next Sync itself.
  const auto finish = Guard(this, [this, callback](const proto::Personas* personas) {
    _syncLock = false;
    if (personas) {
      *_personas = *personas;
      _isInitialized = true;
      Save();
    }
    callback(personas != nullptr);
  });
  APIManager::Instance().Send<proto::SGetPersonas>(
      proto::CGetPersonas(),
      [finish](const proto::SGetPersonas& reply) { finish(reply.has_personas() ? &reply.personas() : nullptr); },
      [finish](ErrorCode, const std::string& text, const proto::SGetPersonas*) {
        DebugUtil::LogError(text);
        finish(nullptr);
      });
}

void PlayerPropertiesManager::Upload() const {
  const auto* common = StorageManager::FindStorage<StorageCommon>();
  if (!common) return;
  proto::CUpdatePersonas request;
  Describe(*common, *request.mutable_personas());
  APIManager::Instance().Send<proto::SUpdatePersonas>(
      request, {},
      [](ErrorCode, const std::string& text, const proto::SUpdatePersonas*) { DebugUtil::LogError(text); });
}

void PlayerPropertiesManager::ManualUpload() {
  // Restarting the timer keeps a full interval before the next automatic upload: after a manual
  // one at 200 seconds it comes at about 500, not 300.
  _uploadTimer = 0;
  Upload();
}

// The sources count in this order: recorded revenue, a stored marketing override, then the first
// flag that is true. If none applies, the type stays as it was, or becomes the profile's stored
// group if it was still UNKNOWN.
void PlayerPropertiesManager::FetchPlayerPurchaseType() {
  if (const auto* common = StorageManager::FindStorage<StorageCommon>()) {
    const PlayerPurchaseType stored{common->AdsPredictUserGroup()};
    if (_purchaseType == PlayerPurchaseType::UNKNOWN) _purchaseType = stored;
    if (common->RevenueUSDCents() != 0) {
      _purchaseType = PlayerPurchaseType::PAID;
      return;
    }
    if (common->AdsUserGroupMarketingOverride() && stored > PlayerPurchaseType::UNKNOWN) {
      _purchaseType = stored;
      return;
    }
  }

  if (!networkRemoteConfig->IsInitialized()) return;
  networkRemoteConfig->FetchDataAsync();
  // The flags are read at once, without waiting for the fetch started above.
  for (const auto& [flag, type] : kPredictions) {
    if (!networkRemoteConfig->GetBool(flag)) continue;
    _purchaseType = type;
    return;
  }
}

void PlayerPropertiesManager::FetchMarketingOverrides(Action<PlayerPurchaseType> callback) const {
  const auto* common = StorageManager::FindStorage<StorageCommon>();
  const std::string campaign = common ? common->Marketing().Campaign() : "";
  if (campaign.empty()) return callback(PlayerPurchaseType::UNKNOWN);

  proto::CGetConfig request;
  request.set_route("campaigns_group");
  // The campaign and the callback are captured by value, since the reply may come after this
  // method has returned.
  APIManager::Instance().Send<proto::SGetConfig>(
      request, [=](const proto::SGetConfig& reply) { callback(TypeOfCampaign(campaign, reply.config().json())); },
      [callback](ErrorCode, const std::string& text, const proto::SGetConfig*) {
        DebugUtil::LogError(text);
        callback(PlayerPurchaseType::UNKNOWN);
      });
}

bool PlayerPropertiesManager::FuzzyContains(std::string_view text, std::string_view part) {
  const auto plain = [](std::string_view written) {
    std::string lower = Utf8::ToLower(written);
    // isspace is undefined for most negative values, and the bytes of non-ASCII UTF-8 text can be
    // negative as plain char.
    std::erase_if(lower, [](unsigned char c) { return std::isspace(c); });
    return lower;
  };
  return Strings::Contains(plain(text), plain(part));
}

bool PlayerPropertiesManager::PlayerPurchaseTypeMarketingOverride() const {
  const auto* common = StorageManager::FindStorage<StorageCommon>();
  return common && common->AdsUserGroupMarketingOverride();
}

void PlayerPropertiesManager::ApplyOverride(PlayerPurchaseType type) {
  // Revenue may have been found while the request was running, so PAID is tested again here.
  if (type <= PlayerPurchaseType::UNKNOWN || _purchaseType == PlayerPurchaseType::PAID) return;
  _purchaseType = type;
  if (auto* common = StorageManager::FindStorage<StorageCommon>()) {
    // Both are stored, so that the next FetchPlayerPurchaseType takes this type before it looks at
    // the flags.
    common->SetAdsPredictUserGroup(static_cast<int>(type));
    common->SetAdsUserGroupMarketingOverride(true);
  }
}

void PlayerPropertiesManager::Update() {
  _syncTimer += Time::DeltaTime();
  _uploadTimer += Time::DeltaTime();

  if (_syncTimer >= SYNC_INTERVAL) {
    _syncTimer = 0;
    Sync();
    FetchPlayerPurchaseType();
    // Tested after the purchase type has been refreshed, so a player with recorded revenue costs
    // no campaign request.
    if (_purchaseType != PlayerPurchaseType::PAID) {
      FetchMarketingOverrides(Bind(this, &PlayerPropertiesManager::ApplyOverride));
    }
  }
  if (_uploadTimer >= UPLOAD_INTERVAL) ManualUpload();
}

}  // namespace velmora

#pragma once

#include <memory>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/data/enum_names.h"
#include "framework/core/manager.h"

namespace velmora {

namespace proto {
class Personas;
}

NAMED_ENUM(PlayerPurchaseType, UNKNOWN, PAID, HIGH_POSSIBILITY_TO_PAY, LOW_POSSIBILITY_TO_PAY, NO_POSSIBILITY_TO_PAY);

// Keeps the server's picture of the player (the personas) in step, and predicts how likely the player is to pay.
class PlayerPropertiesManager : public Manager<PlayerPropertiesManager> {
 public:
  static constexpr float SYNC_INTERVAL = 120;
  static constexpr float UPLOAD_INTERVAL = 300;
  static constexpr char PLAYER_PROPERTIES_KEY[] = "PlayerPropertiesPb";

  PlayerPropertiesManager();
  ~PlayerPropertiesManager() override;

  // The callback is that of the first Sync.
  void Init(Action<bool> callback = {});
  void Load();
  void Save() const;
  // Downloads the personas. While one download runs, another fails at once.
  void Sync(Action<bool> callback = {});
  void Upload() const;
  void ManualUpload();

  void FetchPlayerPurchaseType();
  // The type that the server sets for the campaign which brought the player, or UNKNOWN.
  void FetchMarketingOverrides(Action<PlayerPurchaseType> callback) const;
  // Ignores case and white space.
  static bool FuzzyContains(std::string_view text, std::string_view part);

  PlayerPurchaseType PurchaseType() const { return _purchaseType; }
  bool PlayerPurchaseTypeMarketingOverride() const;
  // Whether a download has succeeded in this run.
  bool IsInitialized() const { return _isInitialized; }
  const proto::Personas& PlayerProperties() const { return *_personas; }

 protected:
  void Update() override;

 private:
  void ApplyOverride(PlayerPurchaseType type);

  float _syncTimer = 0;
  float _uploadTimer = 0;
  bool _syncLock = false;
  bool _isInitialized = false;
  PlayerPurchaseType _purchaseType = PlayerPurchaseType::UNKNOWN;
  std::unique_ptr<proto::Personas> _personas;
};

}  // namespace velmora

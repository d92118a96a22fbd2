#pragma once

#include <cstdint>

#include "engine/core/callback.h"
#include "framework/core/sub_system.h"

namespace velmora {

enum class PauseReasonMask : uint8_t {
  BindFacebook = 1,
  LikeUs = 2,
  RateUs = 4,
  Pay = 8,
  Share = 16,
  ShowOfferWall = 32
};

// Notes why the player has left the app, and keeps the music quiet meanwhile.
class GamePauseManager : public GlobalSystem<GamePauseManager>, public IOnApplicationPause {
 public:
  void RegisterPauseReason(PauseReasonMask mask) { _pauseReason |= static_cast<uint8_t>(mask); }
  // Runs once, at the next resume.
  void AddCallback(const Action<>& callback) { _pauseCallback += callback; }
  void OnApplicationPause(bool pause) override;

  // Everything stays silent if an ad is still playing.
  static void ResumeSoundUnlessAdPlays();

 private:
  uint8_t _pauseReason = 0;
  Multicast<> _pauseCallback;
  float _pauseTime = 0;
};

}  // namespace velmora

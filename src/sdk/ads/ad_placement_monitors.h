#pragma once

#include <string>
#include <string_view>

#include "sdk/ads/ad_logic_manager.h"

namespace velmora {

class Camera;

// Sits on a button that offers an ad, and reports one exposure each time the offer comes into the player's reach.
class AdButtonMonitor : public AdPlacementMonitor {
 public:
  using CustomCheck = Callback<bool()>;

  void Bind(std::string_view placementId, CustomCheck customCheck = {});
  void Check() override;

  bool Interactable() const;
  // The screen's own condition; true without one.
  bool Custom() const { return !_customCheck || _customCheck(); }

 protected:
  template <class Monitor>
  static void BindNew(Node* node, std::string_view placementId, CustomCheck customCheck) {
    if (!node || RefuseSecond(node->Get<Monitor>())) return;
    node->Add<Monitor>()->AdButtonMonitor::Bind(placementId, std::move(customCheck));
  }

  void Awake() override;
  void OnDestroy() override;

  virtual bool IsOnOffer(const std::string& placementId) const { return true; }
  virtual void ReportExposure(const std::string& placementId) const = 0;

 private:
  static bool RefuseSecond(const AdButtonMonitor* first);

  std::string _placementId;
  CustomCheck _customCheck;
  bool _validShould = false;
  float _lastCheckTime = 0;
};

// A rewarded video is on offer only while its button is on the screen and the gate would let it play.
class AdRewardedVideoPlacementMonitor : public AdButtonMonitor {
 public:
  static void BindUICamera(Camera* camera);
  using AdButtonMonitor::Bind;
  static void Bind(Node* button, std::string_view placementId, CustomCheck customCheck = {});

  bool InsideScree() const;

 private:
  bool IsOnOffer(const std::string& placementId) const override;
  void ReportExposure(const std::string& placementId) const override;
};

class AdOfferWallPlacementMonitor : public AdButtonMonitor {
 public:
  using AdButtonMonitor::Bind;
  static void Bind(Node* button, std::string_view placementId, CustomCheck customCheck = {});

 private:
  void ReportExposure(const std::string& placementId) const override;
};

}  // namespace velmora

#pragma once

#include "framework/core/singleton.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// The player's consent to the terms. Either the device or the profile remembering it is enough.
class PrivacyModel : public Singleton<PrivacyModel> {
 public:
  static constexpr char kConsentKey[] = "GDPR";

  bool ShouldShowPrivacy() const;
  void TryToShowPrivacy() const;
  void SetPrivacyAgreed(bool agreed);

  static void OpenPrivacyPolicy();
  static void OpenTermsOfService();
};

// Stops the first loading. Agreeing is the only way on.
class PrivacyPolicyController : public UIWindow {
 public:
  static constexpr char kPath[] = "PrivacyPolicy";

  bool OnBack() override { return false; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnAgreeClick();
};

}  // namespace velmora

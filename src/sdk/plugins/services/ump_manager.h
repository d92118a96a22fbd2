#pragma once

#include "framework/core/manager.h"
#include "platform/phone/consent_service.h"

namespace velmora {

// Shows the consent form for as long as consent is required. On any error the game goes on without it.
class UmpManager : public Manager<UmpManager> {
 public:
  void Init();
  void Reset() { consentService->Reset(); }
  bool Obtained() const { return _obtained; }

 private:
  using Error = std::optional<ConsentError>;

  void OnConsentInfoUpdated(const Error& error);
  void LoadForm();
  void OnLoadConsentForm(const Error& error);
  void OnFormDismissed(const Error& error);

  bool _obtained = false;
};

}  // namespace velmora

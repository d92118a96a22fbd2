#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(ConsentStatus, Unknown, NotRequired, Required, Obtained);

struct ConsentError {
  int code = 0;
  std::string message;
};

// The outside service that asks, where the law wants it, whether ads may be personalised.
class ConsentService : public std::enable_shared_from_this<ConsentService> {
 public:
  using Handler = Action<const std::optional<ConsentError>&>;

  virtual void UpdateInformation(bool underAgeOfConsent, Handler onUpdated) = 0;
  // Obtained says that the user has answered, whichever way.
  virtual ConsentStatus Status() const = 0;
  virtual bool IsFormAvailable() const = 0;
  virtual void LoadForm(Handler onLoaded) = 0;
  virtual void ShowForm(Handler onDismissed) = 0;
  virtual void Reset() = 0;
};

// Shows a simulated form, once, on a device whose country is in Europe.
class DesktopConsentService final : public ConsentService {
 public:
  void UpdateInformation(bool underAgeOfConsent, Handler onUpdated) override;
  ConsentStatus Status() const override { return _status; }
  bool IsFormAvailable() const override { return _status >= ConsentStatus::Required; }
  void LoadForm(Handler onLoaded) override;
  void ShowForm(Handler onDismissed) override;
  void Reset() override;

 private:
  ConsentStatus _status = ConsentStatus::Unknown;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& consentService = *new Port<ConsentService, DesktopConsentService>("ConsentService");

}  // namespace velmora

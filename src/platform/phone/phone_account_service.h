#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

namespace velmora {

struct PhoneCredential {
  std::string user;
  // A stored password has only the user.
  bool isAccountId = true;
  std::string fullName;
  std::string email;
  std::string identityToken;
  std::string authorizationCode;
};

// Signing in with the account of the phone's maker, which only some phones offer.
class PhoneAccountService : public std::enable_shared_from_this<PhoneAccountService> {
 public:
  NAMED_MEMBER_ENUM(Error, Unknown = 1000, Canceled = 1001, InvalidResponse = 1002, NotHandled = 1003, Failed = 1004);
  enum class CredentialState { Revoked, Authorized, NotFound };
  using OnCredential = Action<const PhoneCredential&>;
  using OnError = Action<Error, const std::string&>;

  virtual bool IsSupported() const = 0;
  virtual void GetCredentialState(const std::string& user, Action<CredentialState> onState) = 0;
  // Asks for the full name and the e-mail address as well.
  virtual void LogIn(OnCredential onCredential, OnError onError) = 0;
  // Without a word to the user.
  virtual void QuickLogIn(OnCredential onCredential, OnError onError) = 0;
};

// Shows no dialog: it signs in as one made-up person, or fails as it is told to.
class DesktopPhoneAccountService final : public PhoneAccountService {
 public:
  bool IsSupported() const override { return true; }
  void GetCredentialState(const std::string& user, Action<CredentialState> onState) override;
  void LogIn(OnCredential onCredential, OnError onError) override;
  void QuickLogIn(OnCredential onCredential, OnError onError) override;

  PhoneCredential credential{.user = "2001",
                             .fullName = "Robin Maple",
                             .email = "robin@velmora.example",
                             .identityToken = "2001",
                             .authorizationCode = "simulated"};
  std::optional<Error> logInError;
  std::optional<Error> quickLogInError;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& phoneAccountService = *new Port<PhoneAccountService, DesktopPhoneAccountService>("PhoneAccountService");

}  // namespace velmora

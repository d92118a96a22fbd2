/*
 * Answers sign-in requests from the public credential and error fields, LogIn and QuickLogIn each
 * having an error of its own.
 */
#include "platform/phone/phone_account_service.h"

#include "platform/desktop/system_screens.h"

namespace velmora {
namespace {

using Service = PhoneAccountService;

void Answer(const PhoneCredential& credential, std::optional<Service::Error> error, Service::OnCredential onCredential,
            Service::OnError onError) {
  // Copies everything, so fields changed before the answer runs do not alter it, and no Guard is
  // needed.
  AnswerLater([=] { error ? onError(*error, "the sign-in did not go through") : onCredential(credential); });
}

}  // namespace

void DesktopPhoneAccountService::GetCredentialState(const std::string& user, Action<CredentialState> onState) {
  // Compared at the time of the call; Revoked is never given.
  const auto state = user == credential.user ? CredentialState::Authorized : CredentialState::NotFound;
  AnswerLater([=] { onState(state); });
}

void DesktopPhoneAccountService::LogIn(OnCredential onCredential, OnError onError) {
  Answer(credential, logInError, onCredential, onError);
}

void DesktopPhoneAccountService::QuickLogIn(OnCredential onCredential, OnError onError) {
  Answer(credential, quickLogInError, onCredential, onError);
}

}  // namespace velmora

/*
 * Runs the consent steps as a chain of callbacks: update the information, load a form, look at the
 * status, show the form if consent is required. Dismissing the form loads another and so checks
 * the status again, which ends the loop once consent is no longer required. An error at any step
 * ends the chain.
 */
#include "sdk/plugins/services/ump_manager.h"

#include "framework/core/debug_util.h"

namespace velmora {
namespace {

// Logs the step, and its error if it has one.
bool Passed(const char* step, const std::optional<ConsentError>& error) {
  DebugUtil::Log("UMP: {0}", step);
  if (!error) return true;
  DebugUtil::LogError("UMP: {0}", error->message);
  DebugUtil::LogError("UMP: {0}", error->code);
  return false;
}

}  // namespace

void UmpManager::Init() {
  consentService->UpdateInformation(/*underAgeOfConsent=*/false, Bind(this, &UmpManager::OnConsentInfoUpdated));
}

void UmpManager::OnConsentInfoUpdated(const Error& error) {
  if (!Passed("OnConsentInfoUpdated", error)) return;
  if (consentService->IsFormAvailable()) return LoadForm();
  DebugUtil::Log("UMP: OnConsentInfoUpdated not available");
}

void UmpManager::LoadForm() {
  DebugUtil::Log("UMP: LoadForm");
  consentService->LoadForm(Bind(this, &UmpManager::OnLoadConsentForm));
}

void UmpManager::OnLoadConsentForm(const Error& error) {
  if (!Passed("OnLoadConsentForm", error)) return;
  const ConsentStatus status = consentService->Status();
  // Set only here, after a form has loaded; a status that needs no consent leaves it false.
  _obtained = status == ConsentStatus::Obtained;
  if (status == ConsentStatus::Required) return consentService->ShowForm(Bind(this, &UmpManager::OnFormDismissed));
  DebugUtil::Log("UMP: OnConsentInfoUpdated {0}", EnumName(status));
}

void UmpManager::OnFormDismissed(const Error& error) {
  if (Passed("OnLoadConsentForm", error)) LoadForm();
}

}  // namespace velmora

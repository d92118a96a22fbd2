/*
 * Receives the links that open the game, announces the query of each as an event and to the BI
 * manager, and saves it in the preferences. OnLinkActivated first makes the link valid text and
 * then cuts out the query; a link without one is only logged. AsText and QueryOf are static and
 * need no Init, so the handler of Firebase dynamic links can share QueryOf.
 */
#include "sdk/plugins/services/deep_link_plugin.h"

#include "engine/core/utf8.h"
#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/events/sdk_events.h"
#include "framework/utils/utils.h"
#include "network/analytics/bi_manager.h"
#include "platform/phone/link_service.h"
#include "services/deep_link_model.h"

namespace velmora::Nexlet {
namespace {

// An empty value counts as no coupon: "couponId=7" holds one, "couponId=" does not.
bool HoldsCoupon(std::string_view query) { return !CommonUtils::ParseQueryString(query).Get("couponId").empty(); }

}  // namespace

std::string DeepLinkPlugin::AsText(std::string_view link) {
  return Utf8::IsValid(link) ? std::string(link) : Utf8::Encode(Utf8::Decode(link));
}

std::string DeepLinkPlugin::QueryOf(std::string_view uri) {
  // The fragment goes first, because a "?" behind the "#" does not start a query: "a?x=1#b" gives
  // "x=1", and "a#b?y=2" gives nothing.
  uri = uri.substr(0, uri.find('#'));
  const size_t mark = uri.find('?');
  return mark == uri.npos ? "" : AsText(uri.substr(mark + 1));
}

void DeepLinkPlugin::Init() { linkService->SetListener(Bind(this, &DeepLinkPlugin::OnLinkActivated)); }

void DeepLinkPlugin::OnLinkActivated(const std::string& link) {
  const std::string uri = AsText(link);
  const std::string query = QueryOf(uri);
  DebugUtil::Log("DeepLink New RawQueryString: " + query);
  DebugUtil::Log("DeepLink New Uri: " + uri);
  if (query.empty()) return;

  EventManager::Instance().Trigger<DeepLinkEvent>().Data(CommonUtils::ParseQueryString(query)).Trigger();
  // A coupon that has not been granted yet outlasts any link without one.
  if (HoldsCoupon(query) || !HoldsCoupon(Preferences::GetString(DeepLinkModel::kQueryKey)))
    Preferences::SetString(DeepLinkModel::kQueryKey, query);
  BIManager::Instance().SendCommonGameEvent(CommonGameEventType::DeepLink, {uri, query});
}

}  // namespace velmora::Nexlet

#include "account/mail/mail_data_model.h"

#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "proto/mail.pb.h"
#include "services/screens/ui_utils.h"
#include "ui/dialogs/cannot_save.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

void TellMailChanged() {
  Game::EventManager::Instance().GlobalDispatcher().DispatchEvent(Game::GlobalEvent::GLOBAL_MAIL_UPDATED);
}

// The player's language first, then English, then the mail's own. An empty text counts as none.
std::string Pick(const proto::Mail& mail, std::string (*field)(const proto::Mail::MailInfo&)) {
  for (const std::string& locale : {LocalizationManager::Instance().GetCurrentLocale(), std::string("en")}) {
    const auto found = mail.locale_mail_infos().find(locale);
    if (found != mail.locale_mail_infos().end() && !field(found->second).empty()) return field(found->second);
  }
  return field(mail.mail_info());
}

std::string TitleOf(const proto::Mail::MailInfo& info) { return info.title(); }
std::string MessageOf(const proto::Mail::MailInfo& info) { return info.message(); }

constexpr char kClaimKind[] = "mail";

// Nothing to read and nothing to take.
bool IsBlank(const SystemMail& mail) {
  return MailDataModel::GetSystemMailTitle(mail).empty() && MailDataModel::GetSystemMailMessage(mail).empty() &&
         mail.Mail->rewards().empty();
}

}  // namespace

void MailDataModel::RequestMailList() {
  ListMails();
  // A claim whose answer was lost, in this run or before, brings its rewards now.
  for (const KeptClaim& claim : KeptClaims::ToSend(kClaimKind)) SendClaim(claim, {});
}

void MailDataModel::ListMails() {
  DebugUtil::Log("Start RequestMailList ");
  APIManager::Instance().Send<proto::SListMail>(
      proto::CListMail(), [](const proto::SListMail& reply) { Instance().OnResponseMailList(reply); },
      [](ErrorCode code, const std::string& message, const proto::SListMail* reply) {
        DebugUtil::Log("CListMail Error {0}  {1}  {2}", EnumName(code), message,
                       reply ? reply->ShortDebugString() : "");
      });
  _nextRequest.Kill();
  _nextRequest = Tweens::DelayedCall(REQUEST_MAIL_CD, [] { Instance().ListMails(); });
}

void MailDataModel::OnResponseMailList(const proto::SListMail& reply) {
  _mails = {};
  for (int i = 0; i < reply.mails_size(); ++i) {
    const proto::Mail& mail = reply.mails(i);
    if (_claimed.contains(mail.mail_id())) continue;
    SystemMail entry{std::make_shared<const proto::Mail>(mail), i};
    if (IsBlank(entry)) {
      DebugUtil::LogWarning("mail {0} has nothing to show", mail.mail_id());
    } else if (!_mails.try_emplace(mail.mail_id(), std::move(entry)).second) {
      DebugUtil::LogWarning("mail {0} came twice; the first is kept", mail.mail_id());
    }
  }
  DebugUtil::Log("OnResponseMailList success , mails count : {0}", reply.mails_size());
  TellMailChanged();
}

void MailDataModel::LoadReadState() const {
  if (_readState) return;
  _readState.emplace();
  const std::optional<Json> stored = Json::TryParse(Preferences::GetString(MAIL_READ_STATE, "{}"));
  if (!stored || !stored->IsObject()) return;
  for (const JsonMember& member : stored->Members())
    if (member.value.IsBool()) _readState->insert_or_assign(member.name, member.value.AsBool());
}

bool MailDataModel::IsMailReaded(const std::string& id) const {
  LoadReadState();
  return _readState->ValueOr(id, false);
}

void MailDataModel::ReadMail(const std::string& id, bool value) {
  LoadReadState();
  _readState->insert_or_assign(id, value);
  Json state = Json::EmptyObject();
  for (const auto& [mailId, read] : *_readState) state.Set(mailId, read);
  Preferences::SetString(MAIL_READ_STATE, state.Dump());
  TellMailChanged();
}

bool MailDataModel::HasNoReadMails() const { return GetAnyNoReadMail().has_value(); }

std::optional<SystemMail> MailDataModel::GetAnyNoReadMail() const {
  for (const auto& [id, mail] : _mails)
    if (!IsMailReaded(id)) return mail;
  return std::nullopt;
}

void MailDataModel::ClaimMail(const std::string& mailId, Action<> callback) {
  DebugUtil::Log("Claim mail Id : {0}", mailId);
  std::vector<ClaimedGood> goods;
  if (const SystemMail* mail = _mails.Find(mailId)) {
    for (const proto::Mail::Reward& reward : mail->Mail->rewards())
      goods.push_back({static_cast<int>(reward.reward_id()), static_cast<int>(reward.reward_value())});
  }
  // Not sent unless it is kept: a claim that the server took and whose answer was lost would take the mail away.
  const std::optional<KeptClaim> claim = KeptClaims::Keep(kClaimKind, mailId, std::move(goods));
  if (!claim) {
    // The mail stays, to be claimed once the game can keep what it brings; the player hears why nothing came.
    if (Preferences::SavesAreFailing()) UIPopupCannotSaveController::Tell();
    return callback();
  }
  SendClaim(*claim, std::move(callback));
}

void MailDataModel::SendClaim(const KeptClaim& claim, Action<> callback) {
  // The answer to the one under way gives the rewards.
  if (!_sending.insert(claim.id).second) {
    if (callback) callback();
    return;
  }
  proto::CClaimMail request;
  request.set_mail_id(claim.target);
  APIManager::Instance().SendClaim<proto::SClaimMail>(
      request, claim.id,
      [claim, callback](const proto::SClaimMail& reply) {
        Instance()._sending.erase(claim.id);
        // An answer that names no mail, as one spoilt on the way, tells nothing of this claim: it is kept and sent
        // again, for the server to answer as it did.
        if (reply.mail_id().empty()) {
          if (callback) UIUtils::ShowRequestFailedTips();
        } else {
          Instance().OnClaimed(claim, reply.mail_id());
        }
        if (callback) callback();
        TellMailChanged();
      },
      [claim, callback](ErrorCode code, const std::string& message, const proto::SClaimMail* reply) {
        Instance()._sending.erase(claim.id);
        // Gone, or claimed under another claim: this one will never bring anything. Any other failure may have
        // lost only the answer, and the claim is sent again; a player who tapped Claim hears that no answer came,
        // rather than see the mail close as if it had been given.
        if (code == ErrorCode::HomeNoMailError || code == ErrorCode::HomeAlreadyClaimedError) {
          KeptClaims::Settle(claim);
        } else if (callback) {
          UIUtils::ShowRequestFailedTips();
        }
        if (callback) callback();
        DebugUtil::Log("OnClaimError Error {0}  {1}  {2}", EnumName(code), message,
                       reply ? reply->ShortDebugString() : "");
      });
}

// The rewards go into the profile in the same write that forgets the claim, so that they are given once, whenever the
// game is stopped.
void MailDataModel::OnClaimed(const KeptClaim& claim, const std::string& replyMailId) {
  ResList rewards;
  if (claim.target == replyMailId) {
    _claimed.insert(replyMailId);
    _mails.erase(replyMailId);
    for (const ClaimedGood& good : claim.goods) rewards.emplace_back(good.id, good.count);
  }
  if (!rewards.empty()) UserData::Instance().AddRes(rewards, {ItemChangeReason::MailSystem, replyMailId});
  KeptClaims::Settle(claim);
  if (!rewards.empty()) CommonGetRewardController::Show(std::move(rewards));
}

std::string MailDataModel::GetSystemMailTitle(const SystemMail& mail) { return Pick(*mail.Mail, &TitleOf); }

std::string MailDataModel::GetSystemMailMessage(const SystemMail& mail) { return Pick(*mail.Mail, &MessageOf); }

}  // namespace velmora

#pragma once

#include <map>
#include <string>
#include <utility>

#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "framework/core/manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class StorageEmailBind;

namespace EmailAccount {

// How far the player has come; it never goes back.
enum class EmEmailAccountStage { None = 0, Agree = 1, WaitInputCode = 2, Success = 3, Rewarded = 4 };
// The lobby whose look and rewards the binding takes.
enum class EmGameTab { Tile = 0, Screw = 1, TM = 2 };

std::string_view TabName(EmGameTab tab);

// What the global settings say of one lobby's binding.
struct EmailGameTabConfigInfo {
  int UnlockLevel = 0;
  int PopupLimitCount = 0;
  std::string RewardStr;
};

// The first argument of the main window: 1 when it popped up by itself.
struct UIPopOpenCommonWindowData {
  int OpenType = 0;
};

// How a request to the server ended, as the windows read it.
enum class Result { Success = 0, BadInput = 1, Refused = 2, Failed = 3 };

// Ties the account to an e-mail address: the server mails a code, the player types it back, the first binding pays.
// It also decides when its entrance shows and when its window offers itself.
class Model : public Manager<Model> {
 public:
  using RequestCallback = Action<bool, Result>;

  static constexpr char EntranceResPath[] = "Public/System/EmailAccount/Prefabs/Entrance_EmailAccount";

  void Init();

  StorageEmailBind& Storage() const;
  std::string EmailAddress() const;
  void SetEmailAddress(const std::string& address);
  std::string EmailVerifyCode() const;
  void SetEmailVerifyCode(const std::string& code);
  EmEmailAccountStage Stage() const;
  // Only a later stage is taken.
  void SetStage(EmEmailAccountStage stage);
  EmGameTab CurrentGameTab() const;

  bool CheckAccountCondition() const;
  const EmailGameTabConfigInfo& GetTabInfo(EmGameTab tab);
  bool CanShow(EmGameTab tab);
  bool CheckLevelCondition(EmGameTab tab);
  ResList GetRewards();
  // Pays unless it has paid already.
  void ClaimRewardsData();
  void CompleteEmailBind();
  void OnBindEmailWithServerSuccess();
  std::pair<std::string, int> GetBiInfo() const;
  static void SendLoginEvent();

  void C2SSendEmail(const std::string& address, RequestCallback callback);
  void C2SBindEmail(const std::string& code, RequestCallback callback);
  void C2SUnBindEmail(Action<bool> callback);

  static Ref<Node> CreateEntrance(Node* parent, EmGameTab tab);
  void OnClickEntrance(EmGameTab tab);

  bool CheckAutoPop();
  bool CheckPopLimitCondition(EmGameTab tab);
  bool CheckTimeCondition() const;
  bool CheckConditionCanPopClaimRewards() const;
  // One step of the way home: true when it opened a window.
  bool PopUpUIForQuorra(EmGameTab fromTab);
  bool PopUpUI(EmGameTab fromTab);
  bool CanPopUIForScrew();
  Args GetOpenParamsForScrew() const;
  bool CanPopClaimRewardsForScrew() const;

 private:
  bool PopUp(EmGameTab fromTab, bool asPopup);
  void RecordPopup(EmGameTab tab);
  void OnHomeTabChanged();
  static void TellStateChanged();

  bool _isInit = false;
  std::map<EmGameTab, EmailGameTabConfigInfo> _emailGameTabInfos;
};

}  // namespace EmailAccount
}  // namespace velmora

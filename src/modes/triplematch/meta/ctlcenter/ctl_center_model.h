#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"

namespace velmora {

class IFEntranceAreaBase;

// The lobby's columns of entrances. An area's name is its member's name.
enum class AreaType { Left = 0, Right = 1, Success = 2, TopLeft = 3, TMLeft = 4, TMRight = 5 };
std::string_view AreaName(AreaType area);

// The names of the entrances, which key their rows.
namespace ControlCenterEntranceType {
inline constexpr std::string_view StarterPack = "StarterPack";
inline constexpr std::string_view TMBattlePass = "TMBattlePass";
inline constexpr std::string_view TMRechargeGiftPack = "TMRechargeGiftPack";
inline constexpr std::string_view TMWinStreak = "TMWinStreak";
inline constexpr std::string_view TMThreePack = "TMThreePack";
}  // namespace ControlCenterEntranceType

// One activity's entrance, registered by the activity and placed by the control centre in the areas of its row.
class EntranceEntity {
 public:
  using EntranceFuncIsShow = std::function<bool()>;
  using EntranceFuncCreate = std::function<Ref<RectTransform>(Node& parent)>;

  virtual ~EntranceEntity() = default;
  // Destroys the button while its activity may not show.
  virtual void Hide();

  int uid = 0;
  std::string t;
  RowPtr<RcCtlCenter::MainUIEntrance> cfg;
  // Higher stands first.
  int internalOrder = 0;
  bool IsRed = false;
  Ref<RectTransform> trans;
  EntranceFuncIsShow CanCreate;
  EntranceFuncCreate Create;
};
using EntranceEntityPtr = std::shared_ptr<EntranceEntity>;

// The entities of one name in one area.
class EntranceProxy {
 public:
  // Those that may show, their buttons made under the area's view when they have none.
  std::vector<EntranceEntityPtr> GetOrCreate(const std::string& areaTag);

  std::string t;
  OrderedMap<int, EntranceEntityPtr> Entities;
};

// The registry of the lobby's activity entrances and their areas, with the unlock and element rows.
class CtlCenterModel : public Manager<CtlCenterModel> {
 public:
  static constexpr std::string_view kOnEntranceUpdate = "OnEntranceUpdate";
  static constexpr std::string_view kUpdateEntrances = "UpdateEntrances";

  void Init();
  void Release();
  bool IsInit() const { return _isInit; }

  void RegisterEntrance(const EntranceEntityPtr& entity);
  // Takes the entity out of every area of its row; places nothing.
  void LogoutEntrance(const EntranceEntityPtr& entity);
  // Places the areas of the rows of these entrance names; with none, every area that has registrations.
  void UpdateEntrances(const std::vector<std::string>& updateAreas = {});
  void UpdateEntrance(const std::string& area);
  void UpdateOnCheck() { UpdateEntrances(); }

  // The area's last placement, placing it first when it has none.
  const std::vector<EntranceEntityPtr>& GetEntrances(const std::string& area);
  EntranceEntityPtr GetEntrance(std::string_view entranceType) const;
  RowPtr<RcCtlCenter::MainUIEntrance> GetEntranceConfig(std::string_view t) const;
  Ref<IFEntranceAreaBase> GetEntranceAreaByArea(const std::string& area) const;

  // Adds an area view of type T to the node and places the area.
  template <class T>
  static Ref<T> CreateUIEntranceArea(Node* node, const std::string& area) {
    if (!node) return nullptr;
    CtlCenterModel& model = Instance();
    if (const Ref<T> existing = node->Get<T>(); existing && model._entranceAreaByArea.contains(area)) return existing;
    model._entranceAreaByArea.erase(area);
    const Ref<T> view = node->Add<T>();
    model.RegisterArea(view, area);
    return view;
  }

  // The unlock and element rows.
  RowPtr<RcCtlCenter::MainControl> GetConfig(std::string_view t) const;
  bool IsUnlock(std::string_view t) const;
  static bool CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam);
  RowPtr<RcCtlCenter::MainUI> GetConfigMainUI(std::string_view t) const;
  bool MainUIIsShow(std::string_view t) const;
  static std::string GetMapModeCur() { return GameUtils::GetMapModeCur(); }

  // The base row, which caps the popup queue's groups; null without one.
  RowPtr<RcCtlCenter::MainBase> Base;

 private:
  void RegisterArea(const Ref<IFEntranceAreaBase>& view, const std::string& area);
  void OnUpdateEntrances(const BaseEvent& event);

  bool _isInit = false;
  int _uid = 0;
  std::map<std::string, RowPtr<RcCtlCenter::MainControl>, std::less<>> _configs;
  std::map<std::string, RowPtr<RcCtlCenter::MainUI>, std::less<>> _mainUIInfo;
  std::map<std::string, RowPtr<RcCtlCenter::MainUIEntrance>, std::less<>> _entranceConfig;
  OrderedMap<std::string, Ref<IFEntranceAreaBase>> _entranceAreaByArea;
  std::map<std::string, std::vector<EntranceEntityPtr>> _entranceEntityByArea;
  OrderedMap<std::string, OrderedMap<std::string, std::shared_ptr<EntranceProxy>>> _entranceProxyByArea;
  EventSubscriptions _listening;

  friend class EntranceProxy;
};

}  // namespace velmora

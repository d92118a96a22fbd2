/*
 * Keeps the lobby's entrances by area and entrance name, and decides which of them each area
 * shows. Init indexes the config rows and must run before an entity registers, since one without a
 * row is ignored. Registering an entity or an area view, or an update event, leads to
 * UpdateEntrance, which has the proxies make or destroy buttons, sorts the result, stores it and
 * announces the area. The area's view then reads the stored list through GetEntrances.
 */
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/meta/ctlcenter/entrance_area.h"

namespace velmora {

std::string_view AreaName(AreaType area) {
  switch (area) {
    case AreaType::Left: return "Left";
    case AreaType::Right: return "Right";
    case AreaType::Success: return "Success";
    case AreaType::TopLeft: return "TopLeft";
    case AreaType::TMLeft: return "TMLeft";
    case AreaType::TMRight: return "TMRight";
  }
  return "";
}

void EntranceEntity::Hide() {
  if (trans) trans->GetNode()->Destroy();
  // Cleared so that the next placement which may show the entity creates a new button.
  trans = nullptr;
}

// An entity has one button, even if its row names several areas: the first area placed creates it,
// and the others list the same one.
std::vector<EntranceEntityPtr> EntranceProxy::GetOrCreate(const std::string& areaTag) {
  std::vector<EntranceEntityPtr> shown;
  const CtlCenterModel& model = CtlCenterModel::Instance();
  for (const auto& [uid, entity] : Entities) {
    if (!entity) continue;
    // An entity without a CanCreate test counts as one that may not show. Its button goes here, so
    // an activity that closes needs only an update of its areas.
    if (!entity->CanCreate || !entity->CanCreate()) {
      entity->Hide();
      continue;
    }
    if (!entity->cfg) continue;
    for (const std::string& area : entity->cfg->Area) {
      if (area != areaTag) continue;
      const Ref<IFEntranceAreaBase> view = model.GetEntranceAreaByArea(area);
      // Without a view there is no parent for a button; RegisterArea places the area again once
      // the view arrives.
      if (!view) continue;
      if (entity->trans) {
        shown.push_back(entity);
        continue;
      }
      const Ref<RectTransform> created =
          entity->Create && view->Content ? entity->Create(view->Content->OwnNode()) : nullptr;
      if (!created) {
        // The entity is left out of this placement but stays registered, so the next one tries
        // again.
        DebugUtil::LogError(fmt::format("entity {0} {1} prefab is null", entity->t, entity->uid));
        continue;
      }
      entity->trans = created;
      shown.push_back(entity);
    }
  }
  return shown;
}

void CtlCenterModel::Init() {
  if (_isInit) return;
  RcCtlCenterConfigMgr& tables = RcCtlCenterConfigMgr::Instance();
  _configs.clear();
  // Rows are keyed by Id, and of two with the same Id the later one stays.
  for (const auto& row : tables.MainControlList()) _configs[row->Id] = row;
  const auto& bases = tables.MainBaseList();
  Base = bases.empty() ? nullptr : bases.front();
  _mainUIInfo.clear();
  for (const auto& row : tables.MainUIList()) _mainUIInfo[row->Id] = row;
  _entranceConfig.clear();
  for (const auto& row : tables.MainUIEntranceList()) _entranceConfig[row->Id] = row;
  _listening.Add(kUpdateEntrances, [this](const BaseEvent& event) { OnUpdateEntrances(event); });
  _listening.Add(EventEnum::ACTIVITY_UPDATE, [this](const BaseEvent&) { UpdateEntrances(); });
  _isInit = true;
}

// Drops the registrations, views and entrance rows without destroying buttons. The unlock rows,
// the element rows and Base stay until the next Init, and _uid runs on, so uids are not reused.
void CtlCenterModel::Release() {
  if (!_isInit) return;
  _isInit = false;
  _listening.Clear();
  _entranceConfig.clear();
  _entranceAreaByArea.clear();
  _entranceEntityByArea.clear();
  _entranceProxyByArea.clear();
}

void CtlCenterModel::OnUpdateEntrances(const BaseEvent& event) {
  // The event's first value is an entrance name, not an area; when it is missing or empty, every
  // area with registrations is placed.
  const auto name = event.datas.TryGet<std::string>(0);
  if (name && !name->empty()) return UpdateEntrances({*name});
  UpdateEntrances();
}

void CtlCenterModel::RegisterEntrance(const EntranceEntityPtr& entity) {
  if (!entity) return;
  const auto row = GetEntranceConfig(entity->t);
  if (!row) return;
  for (const std::string& area : row->Area) {
    auto& proxy = _entranceProxyByArea[area][entity->t];
    if (!proxy) {
      proxy = std::make_shared<EntranceProxy>();
      proxy->t = entity->t;
    }
    // Each area gets its own uid. If the counter stands at 4 and the row names Left and TMLeft,
    // the entity is entry 5 in Left and 6 in TMLeft, and its uid ends as 6.
    ++_uid;
    if (proxy->Entities.contains(_uid)) continue;
    entity->uid = _uid;
    // Set before UpdateEntrance, because GetOrCreate passes over an entity without its row.
    entity->cfg = row;
    proxy->Entities.Add(_uid, entity);
    UpdateEntrance(area);
  }
}

void CtlCenterModel::LogoutEntrance(const EntranceEntityPtr& entity) {
  if (!entity) return;
  const auto row = GetEntranceConfig(entity->t);
  if (!row) return;
  // The entity holds another uid in each area it was registered in, so it leaves each by itself, not by its last uid.
  for (const std::string& area : row->Area) {
    auto* proxies = _entranceProxyByArea.Find(area);
    if (!proxies) continue;
    auto* proxy = proxies->Find(entity->t);
    if (!proxy || !*proxy) continue;
    (*proxy)->Entities.EraseIf([&](const auto& entry) { return entry.second == entity; });
    // Only the name's proxy is erased; the area keeps its key, so a later UpdateEntrances still
    // visits it and replaces its old list with an empty one.
    if ((*proxy)->Entities.empty()) proxies->erase(entity->t);
  }
}

void CtlCenterModel::UpdateEntrance(const std::string& area) {
  auto* proxies = _entranceProxyByArea.Find(area);
  // An area in which nothing was ever registered gets no list and no event.
  if (!proxies) return;
  std::vector<EntranceEntityPtr> placed;
  for (const auto& [name, proxy] : *proxies) {
    for (const auto& entity : proxy->GetOrCreate(area)) placed.push_back(entity);
  }
  // Entities of equal order keep the sequence in which the proxies gave them.
  std::stable_sort(placed.begin(), placed.end(), [](const EntranceEntityPtr& a, const EntranceEntityPtr& b) {
    return a->internalOrder > b->internalOrder;
  });
  // Stored before the event goes out, because area views answer it by calling GetEntrances, which
  // would start another placement if the area had no list yet.
  _entranceEntityByArea[area] = std::move(placed);
  EventDispatcher::Instance().DispatchEvent(kOnEntranceUpdate, {std::vector<std::string>{area}});
}

void CtlCenterModel::UpdateEntrances(const std::vector<std::string>& updateAreas) {
  std::vector<std::string> areas;
  if (updateAreas.empty()) {
    areas = _entranceProxyByArea.Keys();
  } else {
    for (const std::string& name : updateAreas) {
      const auto row = GetEntranceConfig(name);
      // Unknown names are skipped; if all are unknown, nothing is placed, unlike with an empty
      // argument.
      if (!row) continue;
      for (const std::string& area : row->Area) {
        // Two entrances that share an area have it placed once.
        if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
      }
    }
  }
  for (const std::string& area : areas) UpdateEntrance(area);
}

// The reference is to the stored list, whose contents change with the area's next placement. An
// area without registrations gets an empty list here.
const std::vector<EntranceEntityPtr>& CtlCenterModel::GetEntrances(const std::string& area) {
  if (!_entranceEntityByArea.contains(area)) UpdateEntrance(area);
  return _entranceEntityByArea[area];
}

// Searches placed entities only, so one that is registered but may not show is not found.
EntranceEntityPtr CtlCenterModel::GetEntrance(std::string_view entranceType) const {
  for (const auto& [area, entities] : _entranceEntityByArea) {
    for (const auto& entity : entities) {
      if (entity->t == entranceType) return entity;
    }
  }
  return nullptr;
}

RowPtr<RcCtlCenter::MainUIEntrance> CtlCenterModel::GetEntranceConfig(std::string_view t) const {
  const auto found = _entranceConfig.find(t);
  return found == _entranceConfig.end() ? nullptr : found->second;
}

Ref<IFEntranceAreaBase> CtlCenterModel::GetEntranceAreaByArea(const std::string& area) const {
  if (area.empty()) return nullptr;
  return _entranceAreaByArea.ValueOr(area);
}

void CtlCenterModel::RegisterArea(const Ref<IFEntranceAreaBase>& view, const std::string& area) {
  view->SetArea(area);
  // The view must be in the map before the placement, which looks it up as the parent of new
  // buttons.
  _entranceAreaByArea.insert_or_assign(area, view);
  UpdateEntrance(area);
}

RowPtr<RcCtlCenter::MainControl> CtlCenterModel::GetConfig(std::string_view t) const {
  const auto found = _configs.find(t);
  return found == _configs.end() ? nullptr : found->second;
}

// Without a row the element stays locked; a row with no unlock types is open.
bool CtlCenterModel::IsUnlock(std::string_view t) const {
  const auto row = GetConfig(t);
  return row && CheckOpenType(row->UnlockType, row->UnlockParam);
}

bool CtlCenterModel::CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam) {
  std::string reasons;
  return GameUtils::TryCheckOpenType(openType, openTypeParam, reasons);
}

RowPtr<RcCtlCenter::MainUI> CtlCenterModel::GetConfigMainUI(std::string_view t) const {
  const auto found = _mainUIInfo.find(t);
  return found == _mainUIInfo.end() ? nullptr : found->second;
}

bool CtlCenterModel::MainUIIsShow(std::string_view t) const {
  const auto row = GetConfigMainUI(t);
  // Show counts the other way round: 0 shows the element and any other value hides it, as does a
  // missing row.
  return row && row->Show == 0;
}

}  // namespace velmora

/*
 * Holds one queue of window requests per context and opens them oldest first. Adding a request
 * tries to show at once, and a successful opening shuts the gate, so later requests wait until the
 * gate is opened again and TryShowPopup is called.
 */
#include "modes/screw/core/framework/popup_mgr.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {

void PopupMgr::AddPopup(EPopupBelongType belong, PopupDataPtr data) {
  std::vector<PopupDataPtr>& queue = _popupDatas[belong];
  // Pointers are compared, so two separate requests with equal contents both queue.
  if (std::ranges::find(queue, data) != queue.end()) return;
  queue.push_back(std::move(data));
  TryShowPopup(belong);
}

bool PopupMgr::TryShowPopup(EPopupBelongType belong) {
  const auto queue = _popupDatas.find(belong);
  if (queue == _popupDatas.end() || queue->second.empty() || !CanCheckPopup(belong)) return false;
  const PopupDataPtr data = queue->second.front();
  // Taken off before the window opens, so a nested call during the opening cannot open the same
  // request twice.
  queue->second.erase(queue->second.begin());
  UIManager::Instance().OpenWindow(data->UIName, data->viewDatas);
  SetCanCheckPopup(belong, false);
  return true;
}

bool PopupMgr::CanCheckPopup(EPopupBelongType belong) const {
  // A guide on screen holds back every context, whatever its gate says.
  if (GuideSubSystem::Instance().IsShowingGuide()) return false;
  const auto gate = _canCheckPopupDict.find(belong);
  return gate != _canCheckPopupDict.end() && gate->second;
}

void PopupMgr::RemovePopup(EPopupBelongType belong) {
  const auto queue = _popupDatas.find(belong);
  if (queue == _popupDatas.end()) return;
  queue->second.clear();
  _canCheckPopupDict.erase(belong);
}

void PopupMgr::Dispose() {
  _popupDatas.clear();
  _canCheckPopupDict.clear();
}

size_t PopupMgr::WaitingCount(EPopupBelongType belong) const {
  const auto queue = _popupDatas.find(belong);
  return queue == _popupDatas.end() ? 0 : queue->second.size();
}

}  // namespace velmora::ScrewScripts

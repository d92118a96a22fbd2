#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/args.h"

namespace velmora::ScrewScripts {

// The context of a queued window.
enum class EPopupBelongType { Common = 1, ScrewMatch = 2 };

// One window to open, known by its identity.
struct PopupData {
  std::string UIName;
  Args viewDatas;
};
using PopupDataPtr = std::shared_ptr<PopupData>;

// Opens the windows of a context one after another: each opening closes the context's gate, and the window's close
// handler opens it again and asks for the next. A context that has no gate yet is closed. A level queues its hint and
// unlock windows here before play.
class PopupMgr {
 public:
  // Queues the request, once, and tries to show it.
  void AddPopup(EPopupBelongType belong, PopupDataPtr data);
  // Opens the oldest request while the gate is open and no guide is on screen.
  bool TryShowPopup(EPopupBelongType belong);
  bool CanCheckPopup(EPopupBelongType belong) const;
  void SetCanCheckPopup(EPopupBelongType belong, bool canCheck) { _canCheckPopupDict[belong] = canCheck; }
  // Drops the waiting requests and the gate of a context that has a queue.
  void RemovePopup(EPopupBelongType belong);
  void Dispose();

  size_t WaitingCount(EPopupBelongType belong) const;

 private:
  std::map<EPopupBelongType, std::vector<PopupDataPtr>> _popupDatas;
  std::map<EPopupBelongType, bool> _canCheckPopupDict;
};

}  // namespace velmora::ScrewScripts

#include "drive/gallery/exhibits.h"
#include "framework/services/new_event_model.h"
#include "proto/others.pb.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void AddLiveOpsExhibits(Gallery& gallery) {
  gallery.AddAlone("liveops-UIPopupNewEvent", [](Driver&) {
    const auto announcement = std::make_shared<proto::Announcement>();
    announcement->set_msg_text("A new version is here, with a room to renovate and forty fresh levels!");
    NewEventModel::Instance().Data = announcement;
    UIManager::Instance().OpenWindow(UINameConst::UIPopupNewEvent);
  });
}

}  // namespace velmora

/*
 * Adds the announcement window, with the message put into the event model here instead of arriving
 * from a server. The text follows the game's current locale.
 */
#include <map>

#include "drive/gallery/exhibits.h"
#include "proto/others.pb.h"
#include "services/new_event_model.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// The server writes its announcements in the player's language.
std::string Announcement() {
  static const std::map<std::string, std::string> kTexts = {
      {"en", "A new version is here, with a room to renovate and forty fresh levels!"},
      {"de", "Eine neue Version ist da, mit einem Zimmer zum Renovieren und vierzig neuen Levels!"},
      {"jp", "新しいバージョンが登場！リフォームできるおへやと40の新しいレベルが待っているよ！"},
  };
  const auto found = kTexts.find(LocalizationManager::Instance().GetCurrentLocale());
  // A locale without a text of its own, such as "fr", falls back to English. The "en" entry
  // therefore has to stay, or `at` would throw.
  return found != kTexts.end() ? found->second : kTexts.at("en");
}

}  // namespace

void AddLiveOpsExhibits(Gallery& gallery) {
  gallery.AddAlone("liveops-UIPopupNewEvent", [](Driver&) {
    const auto announcement = std::make_shared<proto::Announcement>();
    announcement->set_msg_text(Announcement());
    // Stored before the window opens, as the window is given no arguments of its own.
    NewEventModel::Instance().Data = announcement;
    UIManager::Instance().OpenWindow(UINameConst::UIPopupNewEvent);
  });
}

}  // namespace velmora

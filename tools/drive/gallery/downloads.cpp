/*
 * Registers one exhibit for each of three download windows: the first is opened for kKitchen,
 * while the finished and failed ones take no arguments and need no state set up beforehand.
 */
#include "drive/decorating.h"
#include "drive/gallery/exhibits.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void AddDownloadExhibits(Gallery& gallery) {
  gallery.Add("downloads-UIPopupDownLoad",
              [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupDownLoad, {kKitchen}); });
  gallery.AddAlone("downloads-UIPopupDownLoadFinish",
                   [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupDownLoadFinish); });
  gallery.AddAlone("downloads-UIPopupDownLoadFail",
                   [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupDownLoadFail); });
}

}  // namespace velmora

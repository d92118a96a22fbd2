#include "account/progress/conflict_windows.h"
#include "account/settings/privacy.h"
#include "drive/gallery/exhibits.h"
#include "proto/profile.pb.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

StorageManager::ServerProfile SampleProfile() {
  const auto profile = std::make_shared<proto::Profile>();
  profile->set_json(R"({"StorageCommon": {"updatedAt": 1700000000000}, "StorageM3Game": {"playedLevelCount": 141},
                        "StorageHome": {"coins": {"islandId_1": {"_vc0": 1500, "_vc1": 340}}}})");
  return profile;
}

// The name of the path's layout.
std::string ExhibitName(std::string_view path) { return "account-" + std::string(path.substr(path.rfind('/') + 1)); }

}  // namespace

void AddAccountExhibits(Gallery& gallery) {
  using namespace UINameConst;
  gallery.AddAlone("account-PrivacyPolicy", [](Driver&) { PrivacyModel::Instance().TryToShowPrivacy(); });
  gallery.AddAlone(ExhibitName(UIPopupChooseProgress), [](Driver&) {
    UIManager::Instance().OpenWindow<UIPopupChooseProgressController>(UIPopupChooseProgress)->SetData(SampleProfile());
  });
  gallery.AddAlone(ExhibitName(UIPopupConfirmProgress), [](Driver&) {
    UIManager::Instance()
        .OpenWindow<UIPopupConfirmProgressController>(UIPopupConfirmProgress)
        ->SetData(SampleProfile(), /*isPickedServerData=*/true);
  });
  for (const char* path : {UISaveProgress})
    gallery.AddAlone(ExhibitName(path), [path](Driver&) { UIManager::Instance().OpenWindow(path); });
}

}  // namespace velmora

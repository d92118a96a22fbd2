#include "assets/resources_manager.h"
#include "drive/gallery/exhibits.h"
#include "engine/layout/layout.h"
#include "ui/windows/ui_root.h"

namespace velmora {

void AddKitExhibits(Gallery& gallery) {
  for (const std::string name : {"Sampler", "SamplePopup"}) {
    gallery.AddAlone("kit-" + name, [name](Driver&) {
      ResourcesManager::Instance().LoadResource<Layout>("Kit/" + name)->Instantiate(UIRoot::Instance().mRoot);
    });
  }
}

}  // namespace velmora

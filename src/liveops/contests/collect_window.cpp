/*
 * Fills a contest's collect window once, as it awakes, from the look, place and rewards its
 * subclass supplies, and claims through the collect button's close.
 */
#include "liveops/contests/collect_window.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "home/lobby/lobby_helpers.h"

namespace velmora {

void ContestCollectWindow::PrivateAwake() {
  OnClick(Look().collectButton, [this] { CloseWithState(std::string(Look().hideState), [this] { Claim(); }); });
  Fill();
}

void ContestCollectWindow::Fill() {
  const CollectLook& look = Look();
  const std::optional<ResList> rewards = Rewards();
  const auto item = ResourcesManager::Instance().LoadResource<Layout>(look.itemLayout);
  // Without rewards or an item layout the window keeps its layout's pictures, and the collect
  // button still works.
  if (!rewards || rewards->empty() || !item) return;

  constexpr size_t kInFirstGroup = 3;
  for (size_t i = 0; i < rewards->size(); ++i) {
    // Five rewards put indexes 0 to 2 in the first group and 3 and 4 in the second.
    const Ref<Node> group = FindObj(i < kInFirstGroup ? look.firstGroup : look.secondGroup);
    const Ref<Node> copy = item->Instantiate(group.Get());
    copy->Child<Image>("e_Icon")->SetSprite((*rewards)[i].GetIconSprite());
    Lobby::SetText(*copy, "e_NumberText", (*rewards)[i].GetTimesStr());
  }
  const Contests::ChestSprites chest = Contests::ChestFor(look.chests, Place());
  FindObj(look.lid)->Get<Image>()->SetSprite(Contests::Sprite(look.atlas, chest.lid));
  if (!look.cup.empty()) {
    // Places outside 1 to 3 share the fourth picture. With `cupFirst` 1 and "{:02}", place 2 gives
    // "02" and place 7 gives "04".
    const int place = Place() >= 1 && Place() <= 3 ? Place() - 1 : 3;
    const std::string second = fmt::format(fmt::runtime(look.cupName), look.cupFirst + place);
    FindObj(look.cup)->Get<Image>()->SetSprite(Contests::Sprite(look.atlas, second));
    // A cup has no base or shadow to set.
    return;
  }
  FindObj(look.base)->Get<Image>()->SetSprite(Contests::Sprite(look.atlas, chest.base));
  FindObj(look.shadow)->Get<Image>()->SetSprite(Contests::Sprite(look.atlas, chest.shadow));
}

}  // namespace velmora

/*
 * The port's default item view: an id and a count become a ResData that supplies the slot's icon
 * and text, and the fly starts from that same slot.
 */
#include "liveops/battle_pass/pass_ports.h"

#include "economy/fx/res_fly_func.h"
#include "economy/wallet/res_data.h"
#include "engine/canvas/image.h"
#include "engine/scene/node.h"
#include "ui/localization/localize_text.h"

namespace velmora {

void PassTripleMatchPort::ShowItem(Node& slot, int id, int count) {
  const ResData amount(id, count);
  slot.Child<Image>("Icon")->SetSprite(amount.GetIconSprite());
  slot.Child<LocalizeTextMeshProUGUI>("Text")->SetText(amount.GetTimesStr());
}

void PassTripleMatchPort::FlyItem(Node& slot, int id, int count) {
  ResFlyFunc::Instance().PlayItemAdd(id, count, &slot);
}

}  // namespace velmora

#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace velmora {

// Shows a rewarded-ad button while its placement may play, and otherwise the node that stands for a loading ad.
class AdStateRefreshController : public Component {
 public:
  // Empty without a node or a placement. Either of the two shown nodes may be null.
  static Ref<AdStateRefreshController> Bind(Node* node, std::string_view placementId, Node* adObj, Node* adLoadingObj);
  // It rests until SetPlaceId.
  static Ref<AdStateRefreshController> Bind(Node* node, Node* adObj, Node* adLoadingObj);

  void SetPlaceId(std::string_view placementId);
  void RefreshAdState();

 protected:
  void OnEnable() override;

 private:
  Routine KeepRefreshing();

  std::string _placementId;
  Ref<Node> _buttonAdObj;
  Ref<Node> _buttonAdLoadingObj;
  RoutineHandle _refreshing;
  bool _validShould = false;
};

}  // namespace velmora

#pragma once

#include <string>

#include "engine/scene/component.h"

namespace velmora {

class CanvasGroup;
class Text;

// Which pack chain of the shop's push packs is followed.
enum class SmartAIType { None = 0, WhenRevive = 1, WhenEnergy = 2, WhenNewerPack = 3 };

// A small draggable overlay that tells testers which pack of a chain is current and when the chain moves on.
class SmartAILogInfo : public Component {
 public:
  // The first that woke.
  static Ref<SmartAILogInfo> Instance();

  void ShowInfoEvent(SmartAIType type, bool updatePerSecond);
  // Stops following; the last text stays.
  void ClearCurTrackingMsg();
  SmartAIType Tracked() const { return curSmartAIType; }
  // What the refresh shows for the chain now.
  static std::string MessageOf(SmartAIType type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DealMag();

  Ref<CanvasGroup> canvasGroup;
  Ref<Text> text;
  bool isRelease = false;
  SmartAIType curSmartAIType = SmartAIType::None;
};

}  // namespace velmora

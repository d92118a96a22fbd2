#pragma once

#include "configs/core/table.h"
#include "modes/asmr/configs/asmr_rows.h"
#include "ui/triplematch/loading_layer.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {
class Text;
}

namespace velmora::ASMR {

// The one way into a care level and back home, and the full-screen cover that the way home lifts once the level's
// windows have gone.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UILoading : public LoadingLayer<UIWindowForRcOnlyController> {
 public:
  static constexpr auto kPath = "Asmr/Prefabs/UILoading";
  enum class LoadingType { Enter = 0, Leave = 1 };

  // Enter goes through the transition to the mode's state with the row, Leave back home; then the callback runs.
  static void Open(LoadingType type, Action<> callback, RowPtr<Level> row = nullptr);
  // Nothing, and no callback, when no loading window is open.
  static void Close(Action<> callback = {});

  bool PlayRootAnimation() const override { return false; }
  bool IsUsedInTaskChokedEvent() const override { return false; }

  void Init(int levelId, LoadingType type, Action<> callback);

 protected:
  void PrivateAwake() override;

 private:
  static Routine StartClose(Ref<UILoading> window, Action<> callback);
  static Routine OpenAnimation(Ref<UILoading> window, Action<> callback);

  Ref<Text> DownloadingText;
  bool _closing = false;
};

}  // namespace velmora::ASMR

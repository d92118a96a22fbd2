#include "debug/debug_tools.h"

#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/layout/layout.h"

namespace velmora::DebugTools {
namespace {

constexpr char kOverlayPath[] = "Prefabs/Debug/DebugOverlay";

bool enabled = false;
Ref<Node> overlay;
std::vector<std::function<void(Node&)>> starts;

void StartParts() {
  // A copy: a part that starts may ask for another.
  const auto waiting = starts;
  for (const auto& start : waiting) {
    if (overlay) start(*overlay);
  }
}

// At a first start the bundles are unpacked only after the app has woken: the overlay waits for its layout.
class DebugToolsHost : public Component {
 protected:
  void Update() override {
    if (overlay || !enabled) return;
    const auto layout = Assets::TryFind<Layout>(kOverlayPath);
    if (!layout) return;
    overlay = layout->Instantiate(&OwnNode());
    StartParts();
  }
};

}  // namespace

void Enable() { enabled = true; }

void Disable() {
  enabled = false;
  overlay = nullptr;
}

bool Enabled() { return enabled; }

Ref<Node> Overlay() { return overlay; }

void WhenStarted(std::function<void(Node& overlay)> start) {
  starts.push_back(std::move(start));
  if (overlay) starts.back()(*overlay);
}

void Start(Node& app) {
  if (!enabled || app.Get<DebugToolsHost>()) return;
  app.Add<DebugToolsHost>();
}

}  // namespace velmora::DebugTools

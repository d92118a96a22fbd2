/*
 * Shows the memory inspector, once as it opens and once with a long list unfolded that is
 * registered as the static field of a sample type. Without VELMORA_DEV the function still exists
 * but adds nothing, so its caller needs no condition.
 */
#include "drive/gallery/exhibits.h"

// Only a tester's build has the inspector.
#ifdef VELMORA_DEV
#include "debug/inspector/mem_inspector.h"
#include "engine/scene/scene.h"

namespace velmora {
namespace {

// Ten thousand numbers, to browse in ranges and search.
std::vector<int>& SampleNumbers() {
  // Static, so that the address given to the registry stays valid.
  static std::vector<int> numbers = [] {
    std::vector<int> made(10000);
    // Scattered but the same on each run: index 1430 gives 10010, which wraps to 3.
    for (size_t i = 0; i < made.size(); ++i) made[i] = static_cast<int>(i * 7 % 10007);
    return made;
  }();
  return numbers;
}

Ref<MBCodeMemInspector> OpenInspector() {
  auto& samples = ValueBrowser::TypeRegistry::Instance().Add("Gallery.Samples");
  samples.statics.push_back(ValueBrowser::TypeRegistry::StaticField("numbers", &SampleNumbers()));
  Framework::InGameMemInspector::SetOn(true);
  return Scene::FindFirst<MBCodeMemInspector>();
}

}  // namespace

void AddInspectorExhibits(Gallery& gallery) {
  gallery.Add("debug-Inspector", [](Driver&) { OpenInspector(); });
  gallery.Add("debug-Inspector-samples", [](Driver& game) {
    const Ref<MBCodeMemInspector> inspector = OpenInspector();
    game.Step();
    inspector->inputType = "Gallery.Samples";
    inspector->v.isFoldout["Gallery.Samples"] = true;
    inspector->v.isFoldout["Gallery.Samples.numbers"] = true;
  });
}

}  // namespace velmora

#else

namespace velmora {

void AddInspectorExhibits(Gallery&) {}

}  // namespace velmora

#endif

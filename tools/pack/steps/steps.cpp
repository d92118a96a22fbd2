#include "pack/steps/steps.h"

namespace velmora::pack {

void PackAll(Packer& packer) {
  // The local server reads its answers in place.
  const auto served = packer.Take([](const SourceFile& file) { return file.feature == "server"; });
  PackServedFiles(packer);

  // A step can refer to what those above it have made.
  PackTexts(packer);
  AssetList drawn = PackRooms(packer);
  for (Asset& icon : PackModels(packer)) drawn.push_back(std::move(icon));
  PackArt(packer, std::move(drawn));
  PackFilms(packer);
  PackLevels(packer);
  PackScrewLevels(packer);
  PackAsmrLevels(packer);
  PackTables(packer);
  CheckContests(packer, served);
  CheckRoundContests(packer);
  CheckSandTreasure(packer);
  PackEncipheredTexts(packer);
  PackSounds(packer);
  PackPlainAssets(packer);
  // Whatever failed above would be missed by every layout that uses it.
  if (!packer.Errors().empty()) return;
  PackLayouts(packer);
  Publish(packer);
}

}  // namespace velmora::pack

#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/ref.h"

namespace velmora {
class HingeJoint2D;
class Node;
}  // namespace velmora

namespace velmora::ScrewScripts {

class ScrewItem;

// A string of hinged links between two screws, with the joints that hold its two ends.
struct JointedPiece {
  Ref<Node> go;
  Ref<HingeJoint2D> startJoint;
  Ref<HingeJoint2D> endJoint;
};

// Makes the pieces that tie two screws of a level together: a rope of hinged links, or a chain of rings.
namespace JointedPieces {

// The ropes there are, by length: each is the layout "Rope" followed by its length.
inline constexpr std::array<int, 13> RopeLengths{100, 150, 200, 250, 300, 350, 400, 450, 500, 600, 700, 800, 900};
inline constexpr const char* RopeFolder = "ScrewExport/ScrewMatch/Prefabs/GamePlay/AdditionalPlay/";
inline constexpr const char* ChainSegment1 = "ScrewExport/ScrewMatch/Prefabs/GamePlay/AdditionalPlay/ChainSegement1";
inline constexpr const char* ChainSegment2 = "ScrewExport/ScrewMatch/Prefabs/GamePlay/AdditionalPlay/ChainSegement2";

// A rope from the start screw to the end screw: its first link hangs on the start, its last on the end. None when its
// layout cannot be had.
std::optional<JointedPiece> AddRopeToScrew(ScrewItem& start, ScrewItem& end);
// The rope for two screws that far apart, and how much of its length to show.
std::string GetRopePath(float distance, float& scale);
// A chain of alternating rings from the locked screw to the linked one, hung on both. None when the first ring has no
// picture to measure.
std::optional<JointedPiece> AddChainToScrew(ScrewItem& locked, ScrewItem& linked);

}  // namespace JointedPieces

}  // namespace velmora::ScrewScripts

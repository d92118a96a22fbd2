#pragma once

namespace velmora {

// Both dungeons: their modules, activities and the places of the tile game that they fill.
void RegisterDungeons();

}  // namespace velmora

#pragma once

#include "pack/packer.h"

namespace velmora::pack {

// Gives back the rooms' pictures, which belong in atlases.
AssetList PackRooms(Packer& packer);
// Meshes, prefabs and a list from .model files; gives back their icons, which are pictures.
AssetList PackModels(Packer& packer);
// `drawn` are pictures that earlier steps have made, at the paths that their files would give them.
void PackArt(Packer& packer, AssetList drawn);
// Sprite sheets whose sprites are the frames of a video clip.
void PackFilms(Packer& packer);
AssetList MakeFilm(const SourceFile& file);
// What lies below a feature's "served" goes to the resource server as plain files.
void PackServedFiles(Packer& packer);
void PackEncipheredTexts(Packer& packer);
void PackTexts(Packer& packer);
void PackSounds(Packer& packer);
// The level and difficulty tables and the layouts, from drawn shapes and lists of levels.
void PackLevels(Packer& packer);
// The screw level files and their level and loop tables, from outlines and short descriptions.
void PackScrewLevels(Packer& packer);
// Hands each file's text to `read`; a fault that it finds in a drawing or a list is refused at its file and line.
void ReadEach(const std::vector<const SourceFile*>& files, const std::function<void(std::string_view)>& read);
// The care levels' sheets, from their scripts.
void PackAsmrLevels(Packer& packer);
void PackTables(Packer& packer);
// The files whose extension is that of a registered kind of asset.
void PackPlainAssets(Packer& packer);
void PackLayouts(Packer& packer);
// Refuses settings of the leaderboard contests that would play wrongly; `served` are the local server's files.
void CheckContests(Packer& packer, const std::vector<const SourceFile*>& served);
void CheckRoundContests(Packer& packer);
void CheckSandTreasure(Packer& packer);
// Writes the bundles, the version file and the settings that describe them.
void Publish(Packer& packer);

// Runs every step and, unless there are errors, publishes. The game's classes must be registered.
void PackAll(Packer& packer);

}  // namespace velmora::pack

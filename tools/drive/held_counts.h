#pragma once

#include <string>

namespace velmora {

// What the game's caches and its scene hold at this moment, as a line of counts: the nodes (the largest trees by their
// root), the windows made and of those the hidden ones, the routines, the object cache, the glyphs, the lists that the
// renderer remembers from the frame before, and the atlases by what keeps each. An atlas kept by a node is kept by a
// shown one, else by a hidden one that would show with its window or root (a hidden window, a pool's free copies), else
// by one switched off inside it, or else by something outside the scene; those kept longer than the cache's own time
// are named with their holder.
std::string CountHeld();

// What the game and the local server keep as data, as a line of sizes: the profile and its largest members, the
// preferences, and SQLite's own memory (the preferences' store and the server's database together).
std::string CountStored();

}  // namespace velmora

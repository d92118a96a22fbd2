#pragma once

#include <functional>
#include <string>

#include "drive/driver.h"
#include "drive/gallery/gallery.h"

namespace velmora {

// Stages the exhibit on a fresh game with these options, as Exhibit::Stage does, and checks it there.
//
// A process whose environment names a results folder (VELMORA_PAGE_RESULTS) runs many pages: it starts the game once
// for all the pages that share a setting and a screen, holds it, and checks each page in a process forked from there,
// on a copy of the data folder as it was. Each page's failures, skip, crash or leaks are its own, and its result is
// written below the folder, named after the test, for ctest to read. One that also names a start
// (VELMORA_PAGE_START, a language and a setting: "de/Lobby") checks only the tests whose first page has that start,
// and leaves the others, and their results, to the batches of theirs.
void CheckPage(const std::string& exhibit, const DriveOptions& options, const std::function<void(Driver&)>& check);

// The same for a check that plays on from the setting itself, as on a fresh game brought to it.
void CheckFrom(Exhibit::Setting setting, const DriveOptions& options, const std::function<void(Driver&)>& check);

// Ends the game that the last pages started from, if any.
void LetGoOfTheHeldGame();

}  // namespace velmora

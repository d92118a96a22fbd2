#pragma once

// The name of a layer of SQLite's files that meets the disk's faults that a driver has switched on (Faults::Disk), and
// otherwise does as the system's own. Registered on first use.
namespace velmora::FaultyFiles {

const char* Name();

}  // namespace velmora::FaultyFiles

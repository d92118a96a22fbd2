#pragma once

#include <string>
#include <string_view>
#include <vector>

// An activity's files as its download leaves them, for a game that has no server to fetch them from.
namespace velmora::DriveActivityFiles {

// The names of the files that the packer published for the group, as the activity's entry in the list names them.
std::vector<std::string> Names(std::string_view group);
// Puts the files that the packer published for the group into the download folder, each with its marker, and gives
// their names, as the activity's entry in the list names them.
std::vector<std::string> Lay(std::string_view group);
// The same for every group.
void LayAll();

}  // namespace velmora::DriveActivityFiles

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/driver.h"

namespace velmora {

// One picture of the gallery: a window with sample data.
struct Exhibit {
  enum class Setting { Unstarted, Interface, Lobby };

  // Brings a fresh game to the picture and lets it come to rest.
  void Stage(Driver& game) const;
  // The same from a game already in the exhibit's setting: launched, in the lobby or over an empty interface.
  void Complete(Driver& game) const;
  // Brings a fresh game to the setting.
  static void Reach(Setting setting, Driver& game);

  std::string name;
  Setting setting = Setting::Lobby;
  std::function<void(Driver&)> arrange;
};

// Every window of the game. An exhibit has a process and a data folder to itself, so it may change anything.
class Gallery {
 public:
  using Arrange = std::function<void(Driver&)>;

  static const Gallery& Whole();

  // A name is "feature-Window" or "feature-Window-state". `arrange` starts in the lobby, with the guides seen.
  void Add(std::string name, Arrange arrange);
  // The same over an empty interface, which is quicker to reach.
  void AddAlone(std::string name, Arrange arrange);
  // The same with the game not yet launched.
  void AddUnstarted(std::string name, Arrange arrange);

  const std::vector<Exhibit>& Exhibits() const { return _exhibits; }
  // Throws DriveError.
  const Exhibit& Named(std::string_view name) const;

 private:
  std::vector<Exhibit> _exhibits;
};

}  // namespace velmora

#pragma once

#include <gmock/gmock.h>

#include <map>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "support/storage_test.h"

namespace velmora {

// The test's own texts stand in for the game's content.
class ConfigsTest : public StorageTest {
 protected:
  ~ConfigsTest() override { Assets::SetSource(_usualSource); }

  // By path, in lower case.
  std::map<std::string, std::string> texts;

 private:
  Assets::Source _usualSource = Assets::SetSource([this](std::type_index, std::string_view path) {
    const auto found = texts.find(Assets::Key(path));
    return found == texts.end() ? nullptr : std::make_shared<TextAsset>(found->first, found->second);
  });
};

// -1 stands for no row.
int IdOf(const auto& row) { return row ? row->id : -1; }

std::vector<int> IdsOf(const auto& rows) {
  std::vector<int> ids;
  for (const auto& row : rows) ids.push_back(IdOf(row));
  return ids;
}

}  // namespace velmora

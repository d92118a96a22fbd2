#include "engine/data/preferences.h"

#include <gmock/gmock.h>

#include "engine/core/files.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(Preferences, OutliveTheRunInFilesOfTheirOwnerAlone) {
  const std::string bytes("a\0\xFF'", 4);
  Preferences::SetString("text", "replaced");
  Preferences::SetInt("gone", 1);
  Preferences::SaveInBackground();
  Preferences::SetString("text", bytes);
  Preferences::SetString("empty", "");
  Preferences::SetInt("int", -5);
  Preferences::SetFloat("float", 2);
  Preferences::DeleteKey("gone");
  ASSERT_TRUE(Preferences::Save());
  for (const auto& file : fs::directory_iterator(Files::DataFolder())) {
    EXPECT_EQ(file.status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << file;
  }

  Preferences::Close();
  EXPECT_EQ(Preferences::GetString("text"), bytes);
  EXPECT_EQ(Preferences::GetString("empty", "absent"), "");
  EXPECT_EQ(Preferences::GetInt("int"), -5);
  EXPECT_EQ(Preferences::GetFloat("float"), 2);
  EXPECT_EQ(Preferences::GetInt("float", 9), 9);
  EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST(Preferences, NameADataFolderThatCannotBeMade) {
  const fs::path usual = Files::DataFolder();
  Preferences::Close();
  Files::Write(TestFolder() / "file", "in the way");
  Files::SetDataFolder(TestFolder() / "file/data");
  EXPECT_THAT([] { Preferences::GetInt("any"); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("file/data")));
  Files::SetDataFolder(usual);
}

}  // namespace
}  // namespace velmora

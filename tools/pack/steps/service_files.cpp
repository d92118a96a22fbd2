/*
 * Handles two kinds of source that need their own treatment. Files below "served/" are written
 * straight to the server folder of the output, with films turned into .webp pictures first, and
 * are not added to the packer as assets. Enciphered texts do become assets, encrypted with the key
 * from the asset settings, which must already be packed by then.
 */
#include "assets/encrypt_decrypt.h"
#include "engine/core/files.h"
#include "engine/data/fields.h"
#include "framework/settings/asset_config_controller.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

constexpr std::string_view kServedFolder = "served/";

// Leaves a file that already has these bytes untouched, and so its modification time as well.
void WriteIfChanged(const std::filesystem::path& file, const std::string& bytes) {
  if (Files::TryRead(file) != bytes) Files::Write(file, bytes);
}

}  // namespace

void PackServedFiles(Packer& packer) {
  for (const SourceFile* file :
       packer.Take([](const SourceFile& file) { return file.folder.starts_with(kServedFolder); })) {
    // The first 7 characters, "served/", are cut off: "served/a/b" goes to "server/a/b" in the
    // output folder.
    const auto stem = packer.Folders().out / "server" / file->AssetPath().substr(kServedFolder.size());
    if (file->extension != ".film") {
      packer.Try(file, [&] { WriteIfChanged(stem.string() + file->extension, file->text); });
      continue;
    }
    const Job job{file, "served film 1 " + file->text, [file](Facts&) { return MakeFilm(*file); }};
    const AssetList made = packer.Run({job}).front();
    for (const Asset& film : made) WriteIfChanged(stem.string() + ".webp", packer.Bytes(film));
  }
}

void PackEncipheredTexts(Packer& packer) {
  for (const SourceFile* file : packer.Take(".enciphered")) {
    packer.Try(file, [&] {
      const Asset* settings = packer.FindAsset(AssetConfigController::kPath, "text", /*builtin=*/true);
      if (!settings) throw std::runtime_error("there are no asset settings to take the key from");
      EncryptDecrypt::Init(FromJsonText<AssetConfigController>(packer.Bytes(*settings)).TextAssetKey);
      // Parsing and dumping makes malformed JSON fail before anything is encrypted.
      packer.Add({.path = file->AssetPath(),
                  .extension = "text",
                  .bytes = EncryptDecrypt::Encrypt(Json::Parse(file->text).Dump()).value(),
                  .origin = file});
    });
  }
}

}  // namespace velmora::pack

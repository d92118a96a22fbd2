/*
 * Packs files of the engine's own asset kinds byte for byte, then decodes each within an
 * EngineTrial, where references are resolved strictly.
 */
#include <fmt/format.h>

#include "engine/assets/asset_kinds.h"
#include "pack/engine_trial.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// A file without an extension has no kind; substr(1) would throw on the empty text.
const AssetKind* KindOf(const SourceFile& file) {
  return file.extension.empty() ? nullptr : AssetKinds::WithExtension(file.extension.substr(1));
}

// The file is packed as it stands, so its references must be ones that the game can follow without help.
Named ResolveExactly(const Packer& packer, const std::string& extension, const std::string& name,
                     const SourceFile& file) {
  // The name must already be the full reference, or lack only the kit's prefix. Anything else that
  // resolves is refused, with the full reference in the message.
  const Named& named = packer.Resolve(extension, name, file.feature);
  const std::string meant = Assets::Key(named.reference);
  if (meant == Assets::Key(name) || meant == fmt::format("{}:{}", kKit, Assets::Key(name))) return named;
  throw std::runtime_error(fmt::format("write '{}' in full here: {}", name, named.reference));
}

}  // namespace

void PackPlainAssets(Packer& packer) {
  const auto files = packer.Take([](const SourceFile& file) { return KindOf(file) != nullptr; });
  for (const SourceFile* file : files) {
    packer.Add({.path = file->AssetPath(), .extension = KindOf(*file)->extension, .bytes = file->text, .origin = file});
  }
  // A second loop, so that every file has been added before the first is tried.
  for (const SourceFile* file : files) {
    EngineTrial trial(packer, [&](const auto& extension, const auto& name) {
      return ResolveExactly(packer, extension, name, *file);
    });
    packer.Try(file, [&] { trial.Run([&] { KindOf(*file)->decode({file->name, file->text}); }); });
  }
}

}  // namespace velmora::pack

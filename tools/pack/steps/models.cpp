/*
 * Turns .model files into mesh assets and, where the folder's .models file asks for them, into
 * prefabs, icons and a list. PackModels first reads each .models file into a Placing kept by
 * folder, then makes a job for each .model that has one beside it. The jobs hold their Placing and
 * the shared lighting by reference, so both must outlive the run. Meshes, prefabs and lists go to
 * the packer here, while icons are returned as pictures to the caller. A mesh's note carries its
 * measures from Compile to ListOf as words in a fixed order, which both must keep.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/data/json.h"
#include "engine/layout/layout_data.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "pack/art/drawings.h"
#include "pack/art/surface.h"
#include "pack/models/model.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// Part of each job's key, so a new number changes every key even when the sources stay the same.
constexpr int kVersion = 5;
constexpr int kIconSize = 96;
// A thing's mass lies between these, so that no thing is so much heavier than another that it presses it into the
// floor.
constexpr float kLightest = 0.5f, kHeaviest = 1.5f;

// Where a folder's models go and what their prefabs are made of, from its .models file.
struct Placing {
  // Also the origin of the folder's list, and its text is part of the key of each model's job.
  const SourceFile* file = nullptr;
  std::string mesh;    // With {NAME}, the model's name in capitals.
  std::string prefab;  // Empty for scenery, which is only drawn.
  std::string icon;
  std::string list;
  std::string layer = "Default";
  std::string material = "Lit";
  // Left at 0 by ReadPlacing; PackModels fills it in from the layer's name before any job is made.
  int layerNumber = 0;
  IconLook look;
};

// Each line is a key, a blank and a value: "mesh Scenery/{NAME}" sets mesh to "Scenery/{NAME}".
// When a key comes twice, the later line wins.
Placing ReadPlacing(const SourceFile& file) {
  Placing placing{.file = &file};
  for (const Line& line : Lines(file)) {
    const size_t split = line.text.find_first_of(" \t");
    const std::string_view key = line.text.substr(0, split);
    // A key alone on its line gives an empty value. It needs its own case, because substr would
    // throw when given npos as its start.
    const std::string value(split == line.text.npos ? "" : Trim(line.text.substr(split)));
    if (key == "mesh") {
      placing.mesh = value;
    } else if (key == "prefab") {
      placing.prefab = value;
    } else if (key == "icon") {
      placing.icon = value;
    } else if (key == "list") {
      placing.list = value;
    } else if (key == "layer") {
      placing.layer = value;
    } else if (key == "material") {
      placing.material = value;
    } else {
      throw ContentError(line.where,
                         fmt::format("'{}' is not one of mesh, prefab, icon, list, layer and material", key));
    }
  }
  // A prefab's mesh lies beside it.
  if (placing.mesh.empty()) placing.mesh = placing.prefab;
  // Without {NAME}, every model of the folder would get the same path. The list is not checked,
  // since a folder has just one. This follows the fallback above, so a mesh pattern taken from the
  // prefab is checked too.
  for (const std::string* pattern : {&placing.mesh, &placing.prefab, &placing.icon}) {
    if (!pattern->empty() && pattern->find("{NAME}") == std::string::npos) {
      throw ContentError({&file}, fmt::format("'{}' needs {{NAME}}, which stands for the model's name", *pattern));
    }
  }
  if (placing.mesh.empty()) throw ContentError({&file}, "say where the meshes go: mesh Scenery/{NAME}");
  try {
    // Parsed here so that a bad material is reported once, against the .models file, and not by
    // each model's job.
    const MaterialPtr material = Material::Parse(placing.material);
    placing.look = {material->GetFloat("_Saturation"), material->GetFloat("_Contrast")};
  } catch (const std::exception& error) {
    throw ContentError({&file}, fmt::format("the material cannot be read: {}", error.what()));
  }
  return placing;
}

// Replaces every {NAME} in the pattern: "Scenery/{NAME}" and "oak" give "Scenery/OAK".
std::string Named(std::string_view pattern, const std::string& name) {
  std::string upper = name;
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
  std::string path(pattern);
  for (size_t at; (at = path.find("{NAME}")) != std::string::npos;) path.replace(at, 6, upper);
  return path;
}

// Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is returned.
std::string LastPart(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// Coordinates are parted by blanks and points by commas, as in "0 0 0, 1 0 0". No points give an
// empty text.
std::string PointsText(const std::vector<Vec3>& points) {
  std::string text;
  for (const Vec3& p : points) text += fmt::format("{}{} {} {}", text.empty() ? "" : ", ", p.x, p.y, p.z);
  return text;
}

// A thing that falls and is pressed: the mesh drawn lit, the hull as its collider, and a rigid body as heavy as the box
// around its hull is large, one to a cubic unit, so that a big thing pushes a small one aside.
LayoutData Prefab(const std::string& path, const std::string& meshPath, const SolidMesh& mesh, const Placing& placing) {
  // The corners start inside out, so that the first point sets both.
  Vec3 low(kInfinity), high(-kInfinity);
  for (const Vec3& point : mesh.hull) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  // With no hull points the corners would still be infinite, so a unit box stands in and the mass
  // is 1. Otherwise a box of 2 by 2 by 1 has volume 4 and is held to 1.5, and one of 0.5 each way
  // has 0.125 and is raised to 0.5.
  const Vec3 box = mesh.hull.empty() ? Vec3(1) : high - low;
  const float mass = std::clamp(box.x * box.y * box.z, kLightest, kHeaviest);
  LayoutData layout;
  layout.nodes.push_back({
      .name = LastPart(path),
      .layer = placing.layerNumber,
      .components =
          {
              {.className = "SolidRenderer", .fields = {{"mesh", meshPath}, {"material", placing.material}}},
              {.className = "MeshCollider", .fields = {{"points", PointsText(mesh.hull)}}},
              {.className = "Rigidbody", .fields = {{"mass", fmt::format("{}", mass)}}},
          },
  });
  return layout;
}

// The body of one model's job. It adds nothing to the packer itself but returns the assets, the
// mesh first.
AssetList Compile(const SourceFile& file, const Placing& placing, const SolidLighting& lighting) {
  const ModelFile model = ReadModel(file);
  // Colour and theme are required only where a list will show them.
  if (!placing.list.empty() && (model.colour.empty() || model.theme.empty())) {
    throw ContentError({&file, 1}, "say which of the item colours the model is and its theme: colour red, theme fruit");
  }
  const BuiltModel built = BuildModel(model);
  const std::string mesh = Named(placing.mesh, file.name);
  const Vec3 size = built.mesh->bounds.size;
  // Seven words: colour, theme, triangles, hull points and three sizes. The "-" holds the place of
  // an absent word, so that the later ones keep their positions.
  const std::string note = fmt::format("{} {} {} {} {} {} {}", model.colour.empty() ? "-" : model.colour,
                                       model.theme.empty() ? "-" : model.theme, built.triangles,
                                       built.mesh->hull.size(), size.x, size.y, size.z);
  AssetList assets;
  assets.push_back({mesh, "mesh", built.mesh->Encode(), {}, note});
  if (!placing.prefab.empty()) {
    const std::string prefab = Named(placing.prefab, file.name);
    // A prefab depends on the mesh's bundle only when it lies in another one. Where the mesh
    // pattern was taken from the prefab, both have the same path and nothing is needed.
    const std::set<std::string> needs =
        BundleOf(mesh) == BundleOf(prefab) ? std::set<std::string>{} : std::set<std::string>{BundleOf(mesh)};
    assets.push_back({prefab, "layout", Prefab(prefab, mesh, *built.mesh, placing).Encode(), needs});
  }
  if (!placing.icon.empty()) {
    const Bitmap icon = DrawIcon(*built.mesh, kIconSize, placing.look, lighting);
    const std::string path = Named(placing.icon, file.name);
    // A single region that covers the whole picture, named after the last part of its path.
    SheetData::Region region{.name = LastPart(path), .width = kIconSize, .height = kIconSize, .size = Vec2(kIconSize)};
    assets.push_back({path,
                      "picture",
                      SheetOf(Surface::FromPng(icon.EncodePng()), region).Encode(),
                      {},
                      fmt::format("{} {}", kIconSize, kIconSize)});
  }
  for (Asset& asset : assets) asset.origin = &file;
  return assets;
}

// Each model's name, colour, theme and measures, for whoever chooses among them.
Asset ListOf(const Placing& placing, const std::vector<std::pair<std::string, std::string>>& notes) {
  Json list = Json::EmptyArray();
  for (const auto& [name, note] : notes) {
    const std::vector<std::string_view> words = Words(note);
    // Counts from 0 over the note's words; at() throws if the note is too short.
    const auto number = [&](size_t i) { return std::stod(std::string(words.at(i))); };
    list.Append(Json(Json::Object{
        {"name", name},
        {"colour", words.at(0)},
        {"theme", words.at(1)},
        {"triangles", static_cast<int>(number(2))},
        {"hull", static_cast<int>(number(3))},
        {"size", Json(Json::Array{number(4), number(5), number(6)})},
    }));
  }
  return {placing.list, "text", list.Dump(), {}, {}, false, {}, placing.file};
}

}  // namespace

AssetList PackModels(Packer& packer) {
  // The jobs and the notes point at the values in this map. Its entries stay where they are, and
  // none is added once the first job is made.
  std::map<std::filesystem::path, Placing> placings;
  for (const SourceFile* file : packer.Take(".models")) {
    packer.Try(file, [&] {
      Placing placing = ReadPlacing(*file);
      placing.layerNumber = NodeLayers::FromName(placing.layer);
      const auto folder = file->path.parent_path();
      // The file taken first keeps the folder, and a second one is reported.
      if (placings.contains(folder)) throw ContentError({file}, "a folder has one .models file at most");
      placings.emplace(folder, std::move(placing));
    });
  }

  // The jobs run on several threads, which may make no engine object: the light is made here, once.
  const SolidLighting lighting;
  std::vector<Job> jobs;
  // Grows in step with jobs, so that index i means the same model in both and in the results.
  std::vector<const Placing*> placingOfJob;
  for (const SourceFile* file : packer.Take(".model")) {
    const auto found = placings.find(file->path.parent_path());
    if (found == placings.end()) {
      packer.Error({file}, "the folder has no .models file to say where its models go");
      continue;
    }
    const Placing& placing = found->second;
    // The key names what the assets are made from. The layer's number stands beside the texts
    // because they hold only its name, and the number could change without them.
    jobs.push_back({file,
                    fmt::format("model {} {} {} {} {}\n{}\n{}", kVersion, kMostTriangles, kMostHullPoints, kIconSize,
                                placing.layerNumber, placing.file->text, file->text),
                    [file, &placing, &lighting](Facts&) { return Compile(*file, placing, lighting); }});
    placingOfJob.push_back(&placing);
  }

  AssetList pictures;
  std::map<const Placing*, std::vector<std::pair<std::string, std::string>>> notes;
  std::vector<AssetList> results = packer.Run(jobs);
  for (size_t i = 0; i < results.size(); ++i) {
    for (Asset& asset : results[i]) {
      // The note must be copied before the asset is moved away below.
      if (asset.extension == "mesh") notes[placingOfJob[i]].emplace_back(jobs[i].origin->name, asset.note);
      if (asset.extension == "picture") {
        pictures.push_back(std::move(asset));
      } else {
        packer.Add(std::move(asset));
      }
    }
  }
  for (const auto& [folder, placing] : placings) {
    // A folder that gave no meshes still gets its list, as an empty array, because notes[] makes
    // the missing entry.
    if (!placing.list.empty()) packer.Try(placing.file, [&] { packer.Add(ListOf(placing, notes[&placing])); });
  }
  return pictures;
}

}  // namespace velmora::pack

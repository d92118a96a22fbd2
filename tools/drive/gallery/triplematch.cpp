#include <fmt/format.h>

#include <algorithm>

#include "drive/gallery/exhibits.h"
#include "drive/gallery/triplematch_pages.h"
#include "drive/item_pile.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/assets/assets.h"
#include "engine/layout/layout.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timing/time.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/look/item_look.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/store/rc_replace_shop.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr int64_t kSeed = 20;
constexpr int kPileSize = 150;
constexpr const char* kIcons = "ZoderurAzedozo/RcMain/RcItemIcon/IcoRc_";
constexpr const char* kMeshes = "ZoderurAzedozo/RcMain/Rc3DPlant/Meshes/";

// Turns its node about the vertical, once in four seconds.
class Turntable : public Component {
  void Update() override { OwnNode().Rotate({0, 90 * Time::DeltaTime(), 0}); }
};

Ref<SolidRenderer> Placed(std::string_view mesh, Node& parent, Vec3 at) {
  const Ref<SolidRenderer> renderer = Node::Create(std::string(mesh), &parent)->Add<SolidRenderer>();
  renderer->SetMesh(Assets::Find<SolidMesh>(mesh));
  renderer->SetMaterial(Material::Parse(fmt::format("{}; _Saturation = 0.92; _Contrast = 1.12", kItemShader)));
  renderer->OwnNode().SetLocalPosition(at);
  return renderer;
}

// The pressed look that a level gives the item under the finger.
void Press(SolidRenderer& item) {
  const MaterialPtr& material = item.OwnMaterial();
  material->SetShader(kPressedItemShader);
  material->SetColor("_OutlineColor", Color{1, 1, 0.32941177f, 1});
  material->SetFloat("_OutlineSize", 0.05f);
  item.OwnNode().SetLocalScale(1.1f);
}

// The half height of a view that shows at least `halfWidth` to each side of its middle, and as much as a 9:16 screen
// shows above and below: a taller screen would cut the sides.
float HalfHeightShowing(float halfWidth, const Camera& camera) {
  return halfWidth / std::min(camera.Aspect(), 9.f / 16);
}

// A camera looking at a row of things on a board from the front and above.
Ref<Node> Stage(float halfWidth) {
  const Ref<Node> stage = Node::Create("Stage");
  stage->Add<SolidLighting>();
  const Ref<Camera> camera = Node::Create("Camera", stage)->Add<Camera>();
  camera->OwnNode().SetPosition({0, 9, -9});
  camera->OwnNode().SetEulerAngles({42, 0, 0});
  camera->SetOrthographicSize(HalfHeightShowing(halfWidth, *camera));
  camera->SetCullingMask(~(1u << 5));
  camera->SetBackgroundColor(Color::Rgb(0x7CCBF2));
  const Ref<SolidRenderer> floor = Placed(std::string(kMeshes) + "FLOOR", *stage, {0, 0, 0});
  floor->SetCastsShadow(false);
  return stage;
}

void AddPile(Gallery& gallery) {
  gallery.AddAlone("triplematch-Pile", [](Driver& game) {
    const Ref<Node> scene = ItemPile::OpenScene();
    const std::vector<Ref<Node>> items = ItemPile::Drop(*scene, kPileSize, kSeed, [&] { game.Step(); });
    // The topmost item under the middle of the screen is pressed; another has been struck by the lightning.
    const Ref<Camera> camera = scene->Child<Camera>("TMatchCamera");
    const Ray ray = camera->ScreenPointToRay({camera->PixelWidth() / 2.f, camera->PixelHeight() * 0.55f});
    if (const auto hit = Physics::Raycast(ray, 100, NodeLayers::Mask({kItemLayer}))) {
      Press(*hit->collider->OwnNode().Require<SolidRenderer>());
    }
    items[3]->Require<SolidRenderer>()->OwnMaterial()->SetColor("_Color", Color{0.5019608f, 0.5019608f, 0.5019608f, 1});
  });
}

// Every model on a turntable, in rows of eight.
void AddModels(Gallery& gallery) {
  gallery.AddAlone("triplematch-Models", [](Driver&) {
    constexpr int kColumns = 8;
    constexpr float kSpacing = 1.6f;
    const std::vector<ItemPile::Model> models = ItemPile::Models();
    const int rows = (static_cast<int>(models.size()) + kColumns - 1) / kColumns;
    const Ref<Node> stage = Stage(kColumns * kSpacing / 2);
    const Ref<Node> shelf = Node::Create("Shelf", stage);
    shelf->SetLocalPosition({0, 0, 0});
    for (size_t i = 0; i < models.size(); ++i) {
      const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
      const Vec3 at{(column - (kColumns - 1) / 2.f) * kSpacing, 0.7f, ((rows - 1) / 2.f - row) * kSpacing * 1.3f};
      const Ref<SolidRenderer> item = Placed(std::string(ItemPile::kPrefabs) + models[i].name, *shelf, at);
      item->GetNode()->Add<Turntable>();
      item->OwnNode().SetLocalEulerAngles({0, 25.f * static_cast<float>(i), 0});
    }
  });
}

// One item as the level shows it: plain, struck grey, without colour, with more contrast, and pressed.
void AddLooks(Gallery& gallery) {
  gallery.AddAlone("triplematch-Looks", [](Driver&) {
    const Ref<Node> stage = Stage(5);
    const char* kinds[] = {"APPLE", "DUCK", "TEDDY"};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 5; ++column) {
        const Ref<SolidRenderer> item =
            Placed(std::string(ItemPile::kPrefabs) + kinds[row], *stage, {(column - 2) * 1.9f, 0.7f, (1 - row) * 2.2f});
        const MaterialPtr& material = item->OwnMaterial();
        if (column == 1) material->SetColor("_Color", Color{0.5019608f, 0.5019608f, 0.5019608f, 1});
        if (column == 2) material->SetFloat("_Saturation", 0);
        if (column == 3) material->SetFloat("_Contrast", 1.6f);
        if (column == 4) Press(*item);
      }
    }
  });
}

// The icons of all the items at the size the level's panels show them.
void AddIcons(Gallery& gallery) {
  gallery.AddAlone("triplematch-Icons", [](Driver&) {
    constexpr int kColumns = 7;
    const Ref<Camera> camera = Node::Create("Icons")->Add<Camera>();
    camera->OwnNode().SetPosition({0, 0, -10});
    // Seven columns and a margin to each side.
    constexpr float kHalfWidth = 3.84f;
    camera->SetOrthographicSize(HalfHeightShowing(kHalfWidth, *camera));
    camera->SetCullingMask(1);
    camera->SetBackgroundColor(Color::Rgb(0xFFEBC8));
    const std::vector<ItemPile::Model> models = ItemPile::Models();
    // The rows close up as kinds are added, so that the last row stays on the screen.
    const int rows = (static_cast<int>(models.size()) + kColumns - 1) / kColumns;
    const float rowStep = rows > 1 ? std::min(1.25f, 11.8f / static_cast<float>(rows - 1)) : 1.25f;
    for (size_t i = 0; i < models.size(); ++i) {
      const Ref<SpriteRenderer> icon = Node::Create(models[i].name, camera->GetNode())->Add<SpriteRenderer>();
      icon->SetSprite(Assets::Find<Sprite>(std::string(kIcons) + models[i].name));
      const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
      icon->OwnNode().SetLocalPosition({(column - (kColumns - 1) / 2.f) * 1.05f, 5.6f - row * rowStep, 10});
    }
  });
}

void AddLobby(Gallery& gallery) {
  gallery.AddAlone("triplematch-RcLobby",
                   [](Driver&) { Assets::Find<Layout>("ZoderurAzedozo/RcMain/Rc3DPlant/RcLobby")->Instantiate(); });
}

// A level in play: its pile settled in the box, the plain player's taps in the bar, and the burst of their first
// merge.
void AddLevel(Gallery& gallery) {
  gallery.AddAlone("triplematch-Level", [](Driver& game) {
    static RcSystem* level = nullptr;
    delete level;
    level = new RcSystem();
    RcModel::StorageTMatch().SetMainLevel(12);
    FsmParsForRc enter;
    enter.level = 12;
    enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(12);
    level->Enter(enter);
    game.BeforeEachFrame([] {
      if (RcSystem::LevelCtl) level->Update(Time::DeltaTime());
    });
    game.StepUntil([] {
      return MatchStateSystemTM::HasInstance() && MatchStateSystemTM::Instance().CurrentState() &&
             MatchStateSystemTM::Instance().CurrentState()->Types() == TcStateTypes::Play;
    });
    const auto next = [&] { game.Step(); };
    const auto merging = [] {
      const auto& items = MatchItemSystemTM::Instance().Items();
      return std::ranges::any_of(items,
                                 [](const auto& item) { return item->OperState == RcBaseItem::OperStateType::Triple; });
    };
    for (int taps = 0; taps < 12 && !merging(); ++taps) {
      TMatchPlayer::TapBest({}, next);
      game.StepUntil(merging, 0.5);
    }
    game.Wait(0.3);
    TMatchPlayer::TapBest({}, next);
    game.Wait(0.1);
  });
}

}  // namespace

void AddTripleMatchExhibits(Gallery& gallery) {
  TripleMatchPages::AddWeekly(gallery);
  TripleMatchPages::AddLobbyWindows(gallery);
  TripleMatchPages::AddLevelWindows(gallery);
  TripleMatchPages::AddLoading(gallery);
  TripleMatchPages::AddNotice(gallery);
  TripleMatchPages::AddRewards(gallery);
  TripleMatchPages::AddMeta(gallery);
  AddLevel(gallery);
  AddPile(gallery);
  AddModels(gallery);
  AddLooks(gallery);
  AddIcons(gallery);
  AddLobby(gallery);
}

}  // namespace velmora

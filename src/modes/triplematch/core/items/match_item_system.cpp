#include "modes/triplematch/core/items/match_item_system.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <set>

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/solid_mesh.h"
#include "engine/routines/routine.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/look/item_look.h"

namespace velmora {

namespace {

// The meshes read ahead whose printed pictures are still to be handed to the renderer.
std::deque<std::weak_ptr<const SolidMesh>>& PrintsToHand() {
  static std::deque<std::weak_ptr<const SolidMesh>> meshes;
  return meshes;
}

// Hands them over one a frame, as they come, in the frames that wait for the level to be made, which do little else.
Routine HandPrintsInTurn() {
  while (!PrintsToHand().empty()) {
    co_await NextFrame();
    if (Rendering::WarmsThisFrame()) continue;
    while (!PrintsToHand().empty()) {
      const std::shared_ptr<const SolidMesh> mesh = PrintsToHand().front().lock();
      PrintsToHand().pop_front();
      if (mesh && Rendering::Prepare(*mesh)) break;
    }
  }
}

void HandPrintSoon(const SolidMeshPtr& mesh) {
  if (!mesh || !mesh->texture) return;
  static RoutineHandle handing;
  PrintsToHand().push_back(mesh);
  if (!handing.IsRunning()) handing = StartGlobalRoutine(HandPrintsInTurn());
}

}  // namespace

void MatchItemSystemTM::PreloadKinds(const Rc::LayoutRc& layout) {
  ResourcesManager& resources = ResourcesManager::Instance();
  // The goals' pictures too, decoded there, which the level's first frame of play shows.
  for (const int id : layout.TargetItemId) {
    if (const auto row = TMatchConfigManager::Instance().FindItem(id))
      resources.PreloadPicture(RcBaseItem::IconPath(row->PrefabName));
  }
  std::set<int> kinds(layout.TargetItemId.begin(), layout.TargetItemId.end());
  kinds.insert(layout.RandomItemId.begin(), layout.RandomItemId.end());
  if (layout.NormalItemId) kinds.insert(layout.NormalItemId->begin(), layout.NormalItemId->end());
  for (const int id : kinds) {
    const auto row = TMatchConfigManager::Instance().FindItem(id);
    if (!row) continue;
    resources.LoadResourceAsync<Layout>(RcBaseItem::PrefabPath(row->PrefabName), [](const LayoutPtr& model) {
      if (!model) return;
      for (const LayoutData::NodeData& node : model->Data().nodes) {
        for (const LayoutData::ComponentData& component : node.components) {
          if (component.className != "SolidRenderer") continue;
          for (const LayoutData::FieldData& field : component.fields) {
            if (field.name == "mesh" && !field.text.empty())
              ResourcesManager::Instance().LoadResourceAsync<SolidMesh>(field.text, HandPrintSoon);
          }
        }
      }
    });
    if (!row->EffectName.empty())
      resources.LoadResourceAsync<Layout>(RcBaseItem::EffectPath(row->EffectName), [](const LayoutPtr&) {});
  }
}

RcItemPtr MatchItemSystemTM::Create(int itemId) {
  if (!MatchEnvSystemTM::HasInstance()) return nullptr;
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  auto item = std::make_shared<RcBaseItem>(itemId);
  // Placed before it wakes, so that its body enters the world where it lies: woken where its asset stands, every
  // item of a level would first meet every other there.
  if (!item->Load(env.ItemRoot.Get(), false)) return nullptr;
  item->RandomPos(env.SceneRandomPosMin, env.SceneRandomPosMax, 0, _random);
  item->obj()->SetEulerAngles({_random.Range(0.f, 360.f), _random.Range(0.f, 360.f), _random.Range(0.f, 360.f)});
  item->obj()->SetActive(true);
  item->OperState = RcBaseItem::OperStateType::Scene;
  _items.push_back(item);
  return item;
}

void MatchItemSystemTM::CollectItem(const RcItemPtr& item) {
  if (!item) return;
  if (item->obj()) item->obj()->SetActive(false);
  _collectItems.push_back(item);
  std::erase(_items, item);
}

RcItemPtr MatchItemSystemTM::FindItem(const Rigidbody* rigidbody) const {
  if (!rigidbody) return nullptr;
  for (const auto& item : _items) {
    if (item->Body().Get() == rigidbody) return item;
  }
  return nullptr;
}

void MatchItemSystemTM::Explode(Vec3 position) {
  for (const auto& item : _items) item->Explode(position, 450, 1);
}

float MatchItemSystemTM::TotalVolume() const {
  float total = 0;
  for (const RcItemPtr& item : _items) total += item->GetVolume();
  return total;
}

bool MatchItemSystemTM::PileAtRest() const {
  using State = RcBaseItem::OperStateType;
  return std::ranges::all_of(_items, [](const RcItemPtr& item) {
    // One struck or taken still leaves a hole that what lay on it falls into.
    if (item->OperState == State::Exploded || item->OperState == State::SceneToCollector) return false;
    if (item->OperState != State::Scene) return true;
    const Ref<Rigidbody> body = item->Body();
    return !body || body->IsResting();
  });
}

void MatchItemSystemTM::KeepPositionInSceneBound(float deltaTime) {
  _keepPositionDeltaTime += deltaTime;
  if (_keepPositionDeltaTime < kKeepPositionSeconds || !MatchEnvSystemTM::HasInstance()) return;
  _keepPositionDeltaTime = 0;
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  for (const auto& item : _items) {
    item->KeepPositionInSceneBound(env.SceneBoundMin, env.SceneBoundMax, env.SceneRandomPosMin, env.SceneRandomPosMax,
                                   _random);
  }
}

void MatchItemSystemTM::Release() {
  for (auto* list : {&_items, &_collectItems}) {
    for (const auto& item : *list) {
      item->UnLoad();
      item->Destory();
    }
    list->clear();
  }
}

std::optional<Vec2> UncoveredScreenPoint(const RcItemPtr& item) {
  // Rings of points out from the middle, a few pixels apart, as a finger would try around what it can see.
  constexpr float kStep = 6, kFarthest = 90;
  constexpr int kDirections = 16;
  const Ref<Camera>& camera = MatchEnvSystemTM::Instance().tMatchCamera;
  const Vec2 middle(camera->WorldToScreenPoint(item->obj()->Position()));
  for (float radius = 0; radius <= kFarthest; radius += kStep) {
    for (int direction = 0; direction < (radius > 0 ? kDirections : 1); ++direction) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(direction) / kDirections;
      const Vec2 point = middle + Vec2(std::cos(angle), std::sin(angle)) * radius;
      const auto hit = Physics::Raycast(camera->ScreenPointToRay(point), 100, NodeLayers::Mask({kItemLayer}));
      if (hit && hit->rigidbody.Get() == item->Body().Get()) return point;
    }
  }
  return std::nullopt;
}

}  // namespace velmora

/*
 * Turns a level record into scene nodes with matching data records, then carries out what the
 * obstacles do to the board. InitGame leads: spare holes and boxes first, then the layers with
 * their panels and screws, and the obstacles in a second pass, because a rope or a chain needs
 * both its screws standing. Each view is bound to a record kept by inGameData, and the two know
 * each other through Init. Bursts and key flights outlast the call that starts them, so they
 * compare _attempt before they change the level.
 */
#include "modes/screw/core/level/screw_match_game_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routines/routine.h"
#include "engine/text/world_text.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/jointed_pieces.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/bezier_utils.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "ui/audio/audio_manager.h"

// The level's board built from its data: the spare holes, the boxes, the layers of panels and their screws, and each
// screw's obstacles; and what the obstacles do on the board as the level goes on.

namespace velmora::ScrewScripts {
namespace {

constexpr const char* kPanel = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Panel";
constexpr const char* kScrew = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Screw";
constexpr const char* kPanelHole = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole";
constexpr const char* kEmptyHole = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole_EmptyHoleItem";
constexpr const char* kBoxHole = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole_ScrewBoxItem";
constexpr const char* kBox = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/ScrewBoxItem";
constexpr const char* kShadow = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/LayerShadow";
// A folder rather than a layout: the obstacle's name is appended to it, so the closing slash has
// to stay.
constexpr const char* kPlays = "ScrewExport/ScrewMatch/Prefabs/GamePlay/AdditionalPlay/";
// How far apart a swap rope's links lie.
constexpr float kSwapRopeLinkLength = 0.816f;

// Pads but does not cut: 7 becomes 0007, and 12345 stays as it is.
std::string FourDigits(int id) { return fmt::format("{:04}", id); }

// Turns a record's layer index into an engine layer. KeepLayerApart uses the result as a bit
// position in a 32-bit mask, so it has to stay between 0 and 31.
int BoardLayer(int layerIndex) { return layerIndex + ScrewMatchConst::FirstBoardLayer; }

// A board layer draws above the layers below it whatever their depth, and a layer's shadow between it and the next.
int LayerOrder(int layerIndex) { return ScrewMatchGameManagerBase::GetInitOrderInLayer(layerIndex); }
void DrawOnLayer(Node& node, int layerIndex) { ClientUtils::SetOrderInLayer(node, LayerOrder(layerIndex), true, true); }

// A layer of the board collides with itself only.
void KeepLayerApart(int layer) { Physics2D::SetLayerCollisionMask(layer, 1u << layer); }

// Leaves the node alone when the child or its sprite is missing, so a layout may do without the
// part.
void Resize(Node& node, std::string_view child, Vec2 size) {
  if (const Ref<Node> part = node.Find(child))
    if (const Ref<SpriteRenderer> sprite = part->Get<SpriteRenderer>()) sprite->SetSize(size);
}
}  // namespace

// Needs inGameData and a root node in place, as it uses both untested. The colour tables are
// emptied before anything is built, because boxes, screws and panels get their shown colours
// through them and must not meet the pairing of an earlier attempt.
bool ScrewMatchGameManager::InitGame(const LevelDataNew& level) {
  Dic_RandomColor.clear();
  Dic_PanelRandomColor.clear();
  screwIdsInOrder.clear();
  screwColorList.clear();
  panelColorList.clear();
  for (int color = 0; color < 10; ++color) {
    screwColorList.push_back(color);
    panelColorList.push_back(color);
  }
  const int count = level.emptyHoleInitCount;
  // The halving is a whole-number division: 5 holes run from -2 to +2 spaces, and 4 from -2 to +1.
  const float start = -static_cast<float>(count / 2) * ScrewMatchConst::EmptyHoleSpace;
  for (int i = 0; i < count; ++i) {
    // Capturing i and start by reference works because GenEmptyHole runs the callback at once and
    // does not keep it.
    GenEmptyHole(true, [&](Node& hole) {
      hole.SetLocalPosition(Vec3(start + ScrewMatchConst::EmptyHoleSpace * static_cast<float>(i), 0, 0));
    });
  }
  for (const ScrewBoxData& box : level.screwBoxDatas) GenScrewBox(box);
  // At the start only the front box, index 0, takes screws, so the order of the level's box
  // records decides which colour is asked for first.
  inGameData->curCanPlaceScrewBoxIndexList = {0};
  GenPanelAndScrew(level, gameGoRoot ? *gameGoRoot : *gameScreen);
  inGameData->originPanelCount = static_cast<int>(inGameData->panels.size());
  // A pass of its own after all layers are built: a rope, chain or swap rope looks its partner up
  // in inGameData->screws, and that partner may stand on a later layer.
  for (auto& [id, screw] : inGameData->screws) {
    const ScrewData data = screw->GetScrewData();
    for (const auto& [type, placeholder] : ScrewItemData::AdditionalPlays(screw->AdditionalPlayList())) {
      AdditionalPlayExtra extra;
      const Ref<Node> go = GenAdditionalPlayItem(type, *screw->HoldScrewItem(), extra);
      // No piece means no behaviour object either, as for a rope whose partner is not in the
      // level.
      if (!go) continue;
      ScrewItem* view = screw->HoldScrewItem();
      std::shared_ptr<AdditionalPlayBase> play;
      switch (type) {
        case EAdditionalPlayType::Rope:
          play = std::make_shared<AdditionalPlay_Rope>(go, view, data.connectScrewId_Rope, extra.startJoint,
                                                       extra.endJoint);
          break;
        case EAdditionalPlayType::Ice: play = std::make_shared<AdditionalPlayFreeze>(go, view); break;
        case EAdditionalPlayType::Switch:
          play = std::make_shared<AdditionalPlaySwitch>(go, view, data.switchInitState);
          break;
        case EAdditionalPlayType::Bomb: play = std::make_shared<AdditionalPlayBoom>(go, view, data.bombStep); break;
        case EAdditionalPlayType::ChainLock:
          play = std::make_shared<AdditionalPlayChainLock>(go, view, extra.pieces);
          break;
        case EAdditionalPlayType::Lock:
          play = std::make_shared<AdditionalPlayLock>(go, view, data.connectScrewId_Lock2Key);
          break;
        case EAdditionalPlayType::LockKey:
          play = std::make_shared<AdditionalPlayLockKey>(go, view, data.connectScrewId_Key2Lock);
          break;
        // Taking the front of the list needs no test here: GenAdditionalPlayItem returns null for
        // an empty one, and the loop has then moved on.
        case EAdditionalPlayType::ChainLink:
          play = std::make_shared<AdditionalPlay_ChainLink>(go, view, data.connectScrewIdList_Chain.front(),
                                                            extra.startJoint, extra.endJoint);
          break;
        case EAdditionalPlayType::SwapRope:
          play = std::make_shared<AdditionalPlaySwapRope>(go, view, data.connectScrewId_SwapRope);
          break;
        default: break;
      }
      if (play) screw->AddAdditionalPlay(type, std::move(play));
    }
  }
  // With windows wired, the game window asks for the box row's entrance; without them it is played
  // here. When the window answers true, the state is left as it is, and the level does not count
  // as InGame until something else sets it.
  bool held = false;
  if (screwLevelWindows.IsWired()) {
    held = screwLevelWindows->OpenGameWindow();
  } else {
    PlayScrewBoxEnterAni();
  }
  if (!held) inGameData->SetGameState(EGameState::InGame);
  return true;
}

// The hole is placed before its record is bound and listed, and HoleChange goes out last, so a
// listener that counts emptyHoles finds the new one among them. An empty onSetPos leaves the hole
// where the layout puts it.
void ScrewMatchGameManager::GenEmptyHole(bool initShow, const std::function<void(Node&)>& onSetPos) {
  const Ref<Node> node = NewFromLayout(kEmptyHole, inGameData->emptyHoleRoot.Get());
  node->SetActive(initShow);
  if (onSetPos) onSetPos(*node);
  const Ref<HoleItemBase> view = node->GetOrAdd<HoleItemBase>();
  ScrewHoleItemData& hole = inGameData->NewHole();
  hole.Init(view.Get(), EScrewShape::Normal, EScrewHoleBelongType::EmptyHole);
  view->Init(hole);
  // The list keeps the record's address, so a record must not move in memory once NewHole has
  // handed it out.
  inGameData->emptyHoles.push_back(&hole);
  SendScrewEvent(ScrewMatchEventConst::HoleChange);
}

// Boxes queue to the left in the order they are made, each taking its place from the number
// already listed. The record is therefore added at the end, after the position has been worked
// out.
void ScrewMatchGameManager::GenScrewBox(const ScrewBoxData& box) {
  const int holes = static_cast<int>(box.screwBoxHoleDatas.size());
  const int made = static_cast<int>(inGameData->screwBoxes.size());
  const Ref<Node> node = NewFromLayout(kBox, inGameData->screwBoxRoot.Get());
  // The first box stands at 0, the second one space to the left, the third two.
  node->SetLocalPosition(Vec3(-static_cast<float>(made) * inGameData->screwBoxSpace, 0, 0));
  // The same mapping that genScrew applies to the screws, so that a box and the screws meant for
  // it still agree in colour after the mapping.
  const int color = GetScrewRandomColor(box.colorType);
  const float e = static_cast<float>(holes / 2) * ScrewMatchConst::EmptyHoleSpace;
  // An odd row has its middle hole at 0: 3 holes start one space to the left. An even row is moved
  // right by 0.75, which centres it only where EmptyHoleSpace is 1.5, so the two numbers have to
  // change together.
  const float start = holes % 2 == 1 ? -e : 0.75f - e;
  const Ref<Node> holeRoot = node->Find("Root/kong2/HoleRoot");
  std::vector<ScrewHoleItemData*> records;
  for (int i = 0; i < holes; ++i) {
    const Ref<Node> holeNode = NewFromLayout(kBoxHole, holeRoot ? holeRoot.Get() : node.Get());
    holeNode->SetLocalPosition(Vec3(start + ScrewMatchConst::EmptyHoleSpace * static_cast<float>(i), 0, 0));
    const Ref<HoleItem_ScrewBox> view = holeNode->GetOrAdd<HoleItem_ScrewBox>();
    ScrewHoleItemData& hole = inGameData->NewHole();
    hole.Init(view.Get(), box.screwBoxHoleDatas[i].screwShape, EScrewHoleBelongType::ScrewBoxHole);
    view->Init(hole);
    view->SetHole(color);
    records.push_back(&hole);
  }
  const Ref<ScrewBoxItem> view = node->GetOrAdd<ScrewBoxItem>();
  ScrewBoxItemData& record = inGameData->NewBox();
  // The record takes the list of holes over, so it has to be complete by now; its order is left to
  // right.
  record.Init(view.Get(), color, std::move(records));
  view->Init(record);
  inGameData->screwBoxes.push_back(&record);
  SendScrewEvent(ScrewMatchEventConst::HoleChange);
}

// Builds layer by layer: loose screws, then each panel followed by its own screws, then the
// layer's shadow. Screws hang under the layer's screw root and not under their panel, so a panel
// that swings does not carry them along. The maps are only emptied here, which does not destroy
// the nodes of an earlier board.
void ScrewMatchGameManager::GenPanelAndScrew(const LevelDataNew& level, Node& root) {
  dicShadowLayer.clear();
  dicPanelGos.clear();
  const Ref<Node> layerRoot = Node::Create(ScrewMatchConst::Name_LayerRoot, &root);
  const int screwTrigger = SceneObjectExtension::NameToLayer(ScrewMatchConst::SortingLayer_ScrewTrigger);
  const int hammerTrigger = SceneObjectExtension::NameToLayer(ScrewMatchConst::SortingLayer_HammerTrigger);

  const auto genScrew = [&](const ScrewData& data, Node& parent) {
    const Ref<Node> node = NewFromLayout(kScrew, &parent);
    node->SetName(fmt::format("Screw_{}", FourDigits(data.id)));
    node->SetLayer(BoardLayer(data.layerIndex));
    node->SetPosition(Vec3(data.worldPos.x, data.worldPos.y, 0));
    // The world position settles x and y; the depth is then forced to one unit in front of the
    // layer's own plane, whatever the line before made of it.
    node->SetLocalPosition(Vec3(node->LocalPosition().x, node->LocalPosition().y, -1));
    // Only the body goes to the trigger layer. The screw's root stays on the board layer, whose
    // collisions KeepLayerApart limits.
    if (const Ref<Node> body = node->Find("ScrewBody")) body->SetLayer(screwTrigger);
    DrawOnLayer(*node, data.layerIndex);
    const Ref<ScrewItem> view = node->GetOrAdd<ScrewItem>();
    ScrewData shown = data;
    // The mapped colour goes into a copy, so the level record keeps the colour it was written
    // with.
    shown.colorType = GetScrewRandomColor(data.colorType);
    auto record = std::make_unique<ScrewItemData>(view.Get(), std::move(shown), EScrewPlaceType::Panel);
    view->Init(*record);
    // Keyed by id, so ids have to be unique across the whole level: a second screw with the same
    // id would replace the first one's record while the first one's node stayed in the scene.
    inGameData->screws[data.id] = std::move(record);
    screwIdsInOrder.push_back(data.id);
  };

  for (const LayerData& layer : level.layerDatas) {
    const int L = layer.layerIndex;
    const Ref<Node> layerNode = Node::Create(fmt::format("Layer_{}", L), layerRoot.Get());
    // Higher layers take smaller z: layer 3 lies at -3 times ZDisPerLayer, in front of layer 2.
    layerNode->SetLocalPosition(Vec3(0, 0, -static_cast<float>(ScrewMatchConst::ZDisPerLayer * L)));
    const Ref<Node> panelRoot = Node::Create(ScrewMatchConst::Name_PanelRoot, layerNode.Get());
    const Ref<Node> screwRoot = Node::Create(ScrewMatchConst::Name_ScrewRoot, layerNode.Get());
    for (const ScrewData& screw : layer.emptyScrewDatas) genScrew(screw, *screwRoot);
    std::vector<Ref<Node>> panels;
    for (const PanelData& panel : layer.panelDatas) {
      const int board = BoardLayer(panel.layerIndex);
      // Set for each panel because the panel's own layerIndex decides the board layer here, not L.
      // Repeats do no harm, as the mask comes out the same.
      KeepLayerApart(board);
      const Ref<Node> node = NewFromLayout(kPanel, panelRoot.Get());
      node->SetName(fmt::format("Panel_{}", FourDigits(panel.id)));
      node->SetLayer(board);
      node->SetPosition(Vec3(panel.worldPos.x, panel.worldPos.y, 0));
      node->SetLocalPosition(Vec3(node->LocalPosition().x, node->LocalPosition().y, 0));
      // The panel has to be placed and turned before its holes are made: they are set by world
      // position, and their local place follows from how the panel stands at that moment.
      node->SetLocalEulerAngles(Vec3(0, 0, FloorRotation(panel.worldRotZ)));
      if (const Ref<Node> body = node->Find("Body")) body->SetLayer(hammerTrigger);
      std::vector<Ref<Node>> holes;
      for (const ScrewData& screw : panel.screwDatas) {
        const Ref<Node> hole = NewFromLayout(kPanelHole, node.Get());
        hole->SetPosition(Vec3(screw.worldPos.x, screw.worldPos.y, 0));
        hole->SetLocalPosition(Vec3(hole->LocalPosition().x, hole->LocalPosition().y, 0));
        // No turn of its own, so the hole turns with the panel.
        hole->SetLocalRotation(Quat(1, 0, 0, 0));
        holes.push_back(hole);
      }
      DrawOnLayer(*node, panel.layerIndex);
      PanelData shown = panel;
      shown.colorType = GetPanelRandomColor(panel.colorType);
      const Ref<PanelItem> view = node->GetOrAdd<PanelItem>();
      // Tells whether the panel's real shape could be drawn; if not, a plain picture the size of
      // the outline's bounds stands in below.
      const bool drawn = view->SetShape(panel);
      // The plain picture and the shadow cover the outline's bounds.
      Vec2 low(kInfinity), high(-kInfinity);
      for (const auto& [key, points] : panel.colliderPoints) {
        for (const SimpleVector2& point : points) {
          low = glm::min(low, Vec2(point.x, point.y));
          high = glm::max(high, Vec2(point.x, point.y));
        }
      }
      // Fails for an outline without points, where low is still plus infinity and high minus
      // infinity, and for one without width or height, so no sprite gets an empty or negative
      // size.
      if (high.x > low.x && high.y > low.y) {
        if (!drawn) view->SetPlainShape(high - low);
        Resize(*node, "Shadow", high - low);
        // The outline need not be centred on the node. Bounds from (-1, -2) to (3, 2) give a size
        // of (4, 4) and a centre of (1, 0), so picture and shadow move right by 1, on top of the
        // offset the layout gave them.
        const Vec2 center = (low + high) / 2.0f;
        for (const char* part : {"Body/Picture", "Shadow"}) {
          if (const Ref<Node> child = node->Find(part))
            child->SetLocalPosition(child->LocalPosition() + Vec3(center.x, center.y, 0));
        }
      }
      PanelItemData& record = inGameData->NewPanel();
      record.Init(view.Get(), std::move(shown));
      view->Init(record, holes);
      // Hole i belongs to screw i because the holes were made in the order of screwDatas; the two
      // loops have to keep the same order.
      for (size_t i = 0; i < panel.screwDatas.size(); ++i) view->Pin(panel.screwDatas[i].id, *holes[i]);
      inGameData->panels.push_back(&record);
      panels.push_back(node);
      // Made after the pinning, which takes only the screws' ids and so does not need them to
      // exist yet.
      for (const ScrewData& screw : panel.screwDatas) genScrew(screw, *screwRoot);
    }
    dicPanelGos[L] = panels;
    const Ref<Node> shadow = NewFromLayout(kShadow, layerRoot.Get());
    shadow->SetName(fmt::format("ShadowLayer_{}", L));
    // Each layer's shadow sits 0.2 lower than the last: layer 0 at y 3, layer 5 at y 2.
    shadow->SetLocalPosition(
        Vec3(0, 3 - 0.2f * static_cast<float>(L), -static_cast<float>(ScrewMatchConst::ZDisPerLayer * L) - 10));
    // The base order of the next layer up, which puts the shadow over what carries layer L's own.
    ClientUtils::SetOrderInLayer(*shadow, LayerOrder(L + 1), true, true);
    dicShadowLayer[L] = shadow;
  }
  SpanLayerShadows();
}

// A shadow narrower than the view would end in two hard edges beside the board on a wide screen, as a darker band.
void ScrewMatchGameManager::SpanLayerShadows() {
  constexpr float kBeyondTheEdges = 1.1f;
  // Without level data or a camera the shadows keep the width of their layout.
  const Camera* camera = inGameData ? inGameData->GameCamera() : nullptr;
  if (!camera) return;
  // The orthographic size is half the view's height: a size of 10 with an aspect of 0.5 shows 10
  // units across, and 11 are asked for.
  const float viewWidth = 2 * camera->OrthographicSize() * camera->Aspect() * kBeyondTheEdges;
  for (const auto& [layer, shadow] : dicShadowLayer) {
    const Ref<Node> veil = shadow ? shadow->Find("Veil") : Ref<Node>();
    const Ref<SpriteRenderer> picture = veil ? veil->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
    if (!picture) continue;
    // The sprite's size is local, so the world width is divided by the scale: 11 units at a scale
    // of 0.5 need 22. The floor of 0.01 keeps a zero or negative scale out of the division.
    const float scale = std::max(veil->WorldScale().x, 0.01f);
    // Takes the larger width, so calling again for the same view changes nothing, and a narrower
    // view later does not shrink the shadow.
    picture->SetSize(Vec2(std::max(picture->Size().x, viewWidth / scale), picture->Size().y));
  }
}

// Hides the shadow but keeps its entry, so SpanLayerShadows still sizes it. A layer without a
// shadow is passed over.
void ScrewMatchGameManager::OnUpdateShadowLayer(int layer) {
  if (const auto shadow = dicShadowLayer.find(layer); shadow != dicShadowLayer.end() && shadow->second)
    shadow->second->SetActive(false);
}

// Returns the obstacle's node, or null when it cannot be made, and fills extra where the behaviour
// needs more than the node. A rope or a swap rope is one node for two screws, so both ends may be
// handed the same one; the maps that share it are keyed by the screw that made it.
Ref<Node> ScrewMatchGameManager::GenAdditionalPlayItem(EAdditionalPlayType type, ScrewItem& view,
                                                       AdditionalPlayExtra& extra) {
  const ScrewItemData* screw = view.Data();
  if (!screw) return nullptr;
  const ScrewData& data = screw->GetScrewData();
  const auto exists = [&](int id) { return inGameData->screws.contains(id); };
  Node& body = view.OwnNode().Find("ScrewBody") ? *view.OwnNode().Find("ScrewBody") : view.OwnNode();
  // Gives the piece its layer's order before returning, so a case that wants another order has to
  // set it after this call.
  const auto piece = [&](std::string_view name, Node& parent) {
    const Ref<Node> made = NewFromLayout(std::string(kPlays) + std::string(name), &parent);
    if (made) DrawOnLayer(*made, data.layerIndex);
    return made;
  };
  switch (type) {
    case EAdditionalPlayType::Rope: {
      // Zero or less stands for no partner.
      if (data.connectScrewId_Rope <= 0) return nullptr;
      // One rope for the pair, made by whichever end comes first.
      const auto shared = screwId2ropeData.find(data.connectScrewId_Rope);
      std::optional<JointedPiece> rope;
      // With screws 3 and 8 tied and 3 handled first, the rope is stored under 3; when 8 comes, it
      // finds its partner's entry and takes the same rope, with the joints as stored and not
      // swapped.
      if (shared != screwId2ropeData.end()) {
        rope = shared->second;
      } else if (exists(data.connectScrewId_Rope)) {
        ScrewItem& partner = *inGameData->screws.at(data.connectScrewId_Rope)->HoldScrewItem();
        rope = JointedPieces::AddRopeToScrew(partner, view);
        if (rope) {
          // Hung under the level's root rather than under either screw, since the two share it and
          // must not lose it with one of them.
          rope->go->SetParent(gameGoRoot ? gameGoRoot.Get() : gameScreen.Get(), true);
          screwId2ropeData[data.id] = *rope;
        }
      }
      if (!rope) return nullptr;
      extra.startJoint = rope->startJoint;
      extra.endJoint = rope->endJoint;
      return rope->go;
    }
    case EAdditionalPlayType::Ice: return piece("Freeze", body);
    case EAdditionalPlayType::Switch: {
      // Just over the screw's head.
      const Ref<Node> toggle = piece("Switch", body);
      const Ref<Node> shape = view.OwnNode().Find("ScrewBody/Shape");
      // Replaces the order that piece gave: a head at order 305 puts the toggle at 306.
      if (const Ref<SpriteRenderer> head = shape ? shape->Get<SpriteRenderer>() : Ref<SpriteRenderer>())
        ClientUtils::SetOrderInLayer(*toggle, head->SortingOrder() + 1, true, true);
      return toggle;
    }
    case EAdditionalPlayType::Bomb: {
      // The data read here is the record's, whose colour is already the mapped one, so the cap
      // matches the screw as shown. If no picture is found, the layout's cap stays.
      const Ref<Node> bomb = piece("Boom", body);
      // Capped in the screw's colour.
      if (const Ref<Node> cap = bomb->Find("Root/Cap"))
        if (const Ref<SpriteRenderer> sprite = cap->Get<SpriteRenderer>())
          if (SpritePtr picture = ClientUtils::LoadAtlasSprite("SMGamePlay", fmt::format("Bomb_{}", data.colorType)))
            sprite->SetSprite(std::move(picture));
      // Its count over it, and under the layer above.
      if (const Ref<Node> count = bomb->Find("Root/txt_remainStep"))
        if (const Ref<WorldText> text = count->Get<WorldText>()) text->SetSortingOrder(LayerOrder(data.layerIndex) + 1);
      return bomb;
    }
    case EAdditionalPlayType::ChainLock: {
      const Ref<Node> root = Node::Create("ChainLockRootGo", &view.OwnNode());
      const int n = static_cast<int>(data.connectScrewIdList_Chain.size());
      for (int i = 1; i <= n; ++i) {
        const Ref<Node> ring = piece("ChainLock", *root);
        // Spreads the rings over half a turn, by whole-number division: 3 rings lie at 60, 120 and
        // 180 degrees, 4 at 44, 88, 132 and 176. With no connected screws the loop does not run,
        // so the division does not meet a zero.
        ring->SetLocalEulerAngles(Vec3(0, 0, static_cast<float>(90 / n * i * 2)));
        extra.pieces.push_back(ring);
      }
      return root;
    }
    case EAdditionalPlayType::Lock: return piece("Lock", body);
    case EAdditionalPlayType::LockKey: {
      // Hung below the head.
      const Ref<Node> key = piece("LockKey", body);
      const Ref<Node> hat = view.OwnNode().Find("ScrewBody/Hat");
      const Ref<SpriteRenderer> sprite = hat ? hat->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
      // Down by half the hat's height: a hat 1.2 high lowers the key by 0.6.
      if (sprite) key->SetLocalPosition(key->LocalPosition() - Vec3(0, sprite->Size().y / 2, 0));
      return key;
    }
    case EAdditionalPlayType::ChainLink: {
      // Only the first id in the list counts, as one chain leads from this screw to one locked
      // screw. The empty test has to come first, since an empty list has no front.
      if (data.connectScrewIdList_Chain.empty() || !exists(data.connectScrewIdList_Chain.front())) return nullptr;
      ScrewItem& locked = *inGameData->screws.at(data.connectScrewIdList_Chain.front())->HoldScrewItem();
      const std::optional<JointedPiece> chain = JointedPieces::AddChainToScrew(locked, view);
      if (!chain) return nullptr;
      // Unlike a rope, the chain belongs to this screw alone and hangs under its node.
      chain->go->SetParent(&view.OwnNode(), true);
      extra.startJoint = chain->startJoint;
      extra.endJoint = chain->endJoint;
      return chain->go;
    }
    case EAdditionalPlayType::SwapRope: {
      const int partner = data.connectScrewId_SwapRope;
      if (partner <= 0) return nullptr;
      if (const auto shared = screwId2SwapRopeData.find(partner); shared != screwId2SwapRopeData.end())
        return shared->second;
      if (!exists(partner)) return nullptr;
      const Ref<Node> rope = piece("SwapRopeItem", view.OwnNode());
      const Vec3 p = view.OwnNode().Position();
      const ScrewItemData& other = *inGameData->screws.at(partner);
      const Vec3 q = other.HoldScrewItem()->OwnNode().Position();
      // A gap of 3 units holds 3.7 links of 0.816, so 4 are asked for; rounding down would leave
      // the rope short.
      if (const Ref<SwapRopeItem> links = rope->Get<SwapRopeItem>()) {
        // Links span the gap in the board's plane: the layers' depth between the two is not the rope's length.
        links->SetSpriteCount(static_cast<int>(std::ceil(glm::distance(Vec2(p), Vec2(q)) / kSwapRopeLinkLength)));
        links->SetColor(screw->GetScrewData().GetScrewColor(), other.GetScrewData().GetScrewColor());
      }
      // The direction from the partner to this screw, folded into -90 to 90 degrees, since half a
      // turn leaves the rope on the same line: 135 becomes -45, and -120 becomes 60.
      float angle = glm::degrees(std::atan2(p.y - q.y, p.x - q.x));
      if (angle > 90) angle -= 180;
      if (angle < -90) angle += 180;
      // The rope's parent is this screw, so half the way back to the partner is the middle: p at
      // (4, 0) and q at (0, 0) give (-2, 0). This holds while the screw's node is neither turned
      // nor scaled.
      rope->SetLocalPosition(-(p - q) / 2.0f);
      rope->SetLocalEulerAngles(Vec3(0, 0, angle));
      rope->SetLocalScale(Vec3(0.32f, 0.32f, 1));
      // The key also marks this screw as the pair's main one: IsSwapRopeMainScrew looks for it
      // here, and finds nothing under the partner's id.
      screwId2SwapRopeData[data.id] = rope;
      return rope;
    }
    default: return nullptr;
  }
}

void ScrewMatchGameManager::PlayScrewSound(int soundId) { AudioManager::Instance().PlaySound(soundId); }

void ScrewMatchGameManager::BombBurst(float seconds) {
  if (inGameData) StartRoutine(Burst(_attempt, seconds));
}

// The parameters are taken by value because the routine runs on after BombBurst has returned.
Routine ScrewMatchGameManager::Burst(int attempt, float seconds) {
  co_await Seconds(seconds);
  // The burst belongs to its attempt: a level won, failed or left meanwhile keeps its end.
  if (_attempt != attempt || !inGameData || inGameData->CurGameState() == EGameState::Win ||
      inGameData->CurGameState() == EGameState::Fail)
    co_return;
  GameFail(EGameFailReason::Boom);
}

// Returns without calling onLand when the locked screw is unknown or the key cannot be made, so a
// caller must not count on the callback. A flight that lands in a later attempt does not call it
// either.
void ScrewMatchGameManager::FlyKey(Vec3 from, int keyLayer, int lockedScrewId, std::function<void()> onLand) {
  constexpr float kTurn = 150;
  if (!inGameData || !inGameData->screws.contains(lockedScrewId)) return;
  const Camera* camera = inGameData->GameCamera();
  // One unit before the camera, hence in front of the board; without a camera the key stays at the
  // depth it started from.
  const float z = camera ? camera->OwnNode().Position().z + 1 : from.z;
  const Ref<Node> key = NewFromLayout(std::string(kPlays) + "FlyKey", gameGoRoot ? gameGoRoot.Get() : gameScreen.Get());
  if (!key) return;
  key->SetPosition(Vec3(from.x, from.y, z));
  // Its layer's order, on the sorting layer that flying screws take: the order alone would let the panels of the
  // layers above draw over it on the way.
  DrawOnLayer(*key, keyLayer);
  ClientUtils::SetSortingLayer(*key, ScrewMatchConst::SortingLayer_Top, true);
  key->SetEulerAngles(Vec3(0, 0, kTurn));
  // The lock's screw, followed while the key flies: a swap pair that trades meanwhile hands the lock to the other.
  const auto target = std::make_shared<int>(lockedScrewId);
  // The same int is held by this list and by the flight's two callbacks, so an id written through
  // the list reaches the key in the air.
  _flyingKeys.push_back(target);
  // Along a curve that dips below the straight line, and 5 % short of the lock.
  const Vec3 start(from.x, from.y, z);
  // A count of 20 gives 19 / 20 = 0.95. Both numbers are cast first, because whole-number division
  // would give 0 and the key would not leave its start.
  const float most =
      static_cast<float>(ScrewMatchConst::FlyKeyPathCount - 1) / static_cast<float>(ScrewMatchConst::FlyKeyPathCount);
  const auto fly = [this, key, target, start](float t) {
    // A step that cannot be taken is skipped rather than ending the tween, so the completion below
    // still runs and clears the key away.
    if (!key || key->IsDoomed() || !inGameData) return;
    const auto locked = inGameData->screws.find(*target);
    if (locked == inGameData->screws.end() || !locked->second->HoldScrewItem()) return;
    // Read again at each step, so the curve's end follows the lock if its screw moves.
    const Vec3 lock = locked->second->HoldScrewItem()->OwnNode().Position();
    const Vec3 end(lock.x, lock.y, start.z);
    // A quadratic curve reaches half of its control point's offset: with an offset of 2, the path
    // dips 1 below the straight line at its middle.
    const Vec3 control((start.x + end.x) / 2, (start.y + end.y) / 2 - ScrewMatchConst::FlyKeyControlPosOffsetY,
                       start.z);
    key->SetPosition(BezierUtils::BezierCurve(start, control, end, t));
  };
  Tweens::Float(0, most, ScrewMatchConst::FlyKeyDurationTime, Guard(this, fly))
      .SetEase(Ease::InQuad)
      .OnComplete(Guard(this, [this, key, attempt = _attempt, target, onLand = std::move(onLand)] {
        // The node and the list entry go before the attempt is compared, so a flight left over
        // from an earlier attempt is still cleared up.
        if (key) key->Destroy();
        // Compares pointers and not ids, so another key bound for the same screw stays in the
        // list.
        std::erase(_flyingKeys, target);
        if (_attempt != attempt || !inGameData) return;
        if (onLand) onLand();
        // Looked up only after onLand has run, as that callback may change the screws or the
        // target. If the screw or its lock is gone by then, nothing is opened.
        const auto locked = inGameData->screws.find(*target);
        if (locked == inGameData->screws.end()) return;
        if (AdditionalPlayBase* lock = locked->second->GetAdditionPlay(EAdditionalPlayType::Lock))
          lock->UnlockComplete(true);
      }));
}

// Goes through all the screws and not just the two that traded, because the reference sits at the
// far end: a key on screw 12 may name the lock on 3, and has to name 8 once 3 and 8 have traded.
void ScrewMatchGameManager::FollowTrade(int id, int partner) {
  if (!inGameData) return;
  for (auto& [screwId, screw] : inGameData->screws) {
    if (auto* key = screw->GetAdditionPlay<AdditionalPlayLockKey>(EAdditionalPlayType::LockKey))
      key->FollowTrade(id, partner);
    if (auto* link = screw->GetAdditionPlay<AdditionalPlay_ChainLink>(EAdditionalPlayType::ChainLink))
      link->FollowTrade(id, partner);
    if (auto* rope = screw->GetAdditionPlay<AdditionalPlay_Rope>(EAdditionalPlayType::Rope))
      rope->FollowTrade(id, partner);
  }
  // Keys in the air are no longer reached through a screw, so their targets are rewritten here;
  // each one turns towards the new screw at its next step.
  for (const std::shared_ptr<int>& flying : _flyingKeys) *flying = ScrewRules::TradedEnd(*flying, id, partner);
}

}  // namespace velmora::ScrewScripts

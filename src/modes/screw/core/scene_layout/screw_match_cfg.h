/*
 * Holds the nested records of a level: LevelData owns its layers, a layer its screws and panels,
 * and a panel its holes and collider paths. The records own their contents by value, so copying a
 * LevelData copies the whole tree. Each names its members in a FIELDS line, which has to be kept
 * in step with the declarations. The conversion functions at the end turn the records' points into
 * engine vectors, and SceneLoadHelp uses them when it builds nodes.
 */
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/fields.h"

// The older description of a level, laid out by SceneLoadHelp::GenerateElementInScene: positions local to each layer,
// the pictures by name and the engine layers by name. The game plays the level file instead.
namespace velmora::ScrewScripts::ScrewMatchCfg {

// The numbered shapes share the value 1 with Star, so they compare equal to it and cannot be
// separate cases of one switch.
NAMED_ENUM(ScrewShape, Normal = 0, Star = 1, Shape1 = 1, Shape2 = 1, Shape4 = 1, Shape5 = 1);
NAMED_ENUM(AdditionalPlayType, None = 0, Rope = 1, Freeze = 2, Switch = 3, Bomb = 4, ChainLock = 5, Locked = 6,
           LockKey = 7, ChainLink = 8);
NAMED_ENUM(LevelDifficulty, Normal = 0, Hard = 1);
NAMED_ENUM(LevelType, Normal = 0, TimeLimit = 1);

struct Vector3 {
  float X = 0;
  float Y = 0;
  float Z = 0;

  FIELDS(Vector3, X, Y, Z);

  Vector3 operator+(const Vector3& other) const { return {X + other.X, Y + other.Y, Z + other.Z}; }
};

struct Vector2 {
  float X = 0;
  float Y = 0;

  FIELDS(Vector2, X, Y);
};

}  // namespace velmora::ScrewScripts::ScrewMatchCfg

namespace velmora::ScrewScripts {

// The ten colours that the older records' colour indices name.
struct ScrewMatchColorCfg {
  // The values run from 0 to 9 and serve as indices into the list of ten. HandleScrews also puts
  // the number into the names of a screw's pictures.
  NAMED_MEMBER_ENUM(ScrewColorType, Type0 = 0, Type1, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9);
  // A type of its own although the numbers match the screw's, so the two cannot be mixed without a
  // cast.
  NAMED_MEMBER_ENUM(PanelColorType, Type0 = 0, Type1, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9);

  static const std::array<const char*, 10> ScrewColorList;
  static const std::array<const char*, 10> PanelColorList;

  // Transparent black outside the lists.
  static Color ScrewColorType2ColorHex(int index);
  static Color PanelColorType2Color(int index);
};

}  // namespace velmora::ScrewScripts

namespace velmora::ScrewScripts::ScrewMatchCfg {

struct MatchResult {
  ScrewMatchColorCfg::ScrewColorType ColorType = ScrewMatchColorCfg::ScrewColorType::Type0;
  ScrewMatchCfg::ScrewShape ScrewShape = ScrewMatchCfg::ScrewShape::Normal;
  int ShapeCount = 0;
  int MatchCount = 0;

  FIELDS(MatchResult, ColorType, ScrewShape, ShapeCount, MatchCount);
};

struct Screw {
  // Whatever is stored here is overwritten by HandleScrews, which numbers screws by layer and
  // place.
  int Id = 0;
  // The type is qualified because the member takes the same name and would otherwise hide it.
  ScrewMatchCfg::ScrewShape ScrewShape = ScrewMatchCfg::ScrewShape::Normal;
  int RopeConnectedScrewId = 0;
  int SwapRopeConnectedScrewId = 0;
  std::vector<int> ChainConnectedScrewId;
  // This field and the next two start at -1, while the rope ids above start at 0, so an unset
  // value differs from field to field.
  int LockProvideScrewId = -1;
  int KeyProvideScrewId = -1;
  int BombStep = -1;
  bool SwitchInitOpen = false;
  std::vector<AdditionalPlayType> ConstraintTypes;
  ScrewMatchColorCfg::ScrewColorType ColorType = ScrewMatchColorCfg::ScrewColorType::Type0;
  // The engine layer of the screw's object, and the radius of its touch circle.
  std::string LayerName;
  // Has to be filled in: the default of 0 goes to the touch circle unchanged.
  float ColliderRadius = 0;
  Vector3 LocalPosition;

  FIELDS(Screw, Id, ScrewShape, RopeConnectedScrewId, SwapRopeConnectedScrewId, ChainConnectedScrewId,
         LockProvideScrewId, KeyProvideScrewId, BombStep, SwitchInitOpen, ConstraintTypes, ColorType, LayerName,
         ColliderRadius, LocalPosition);
};

struct Hole {
  // Local to the panel, since the hole is built as a child of the panel's node, and so it moves
  // and turns with it.
  Vector3 LocalPosition;
  std::string ImgName;

  FIELDS(Hole, LocalPosition, ImgName);
};

struct Panel {
  int Id = 0;
  ScrewMatchColorCfg::PanelColorType ColorType = ScrewMatchColorCfg::PanelColorType::Type0;
  std::string LayerName;
  Vector3 LocalPosition;
  // Degrees.
  Vector3 Rotation;
  // A bare name without a folder, as for the shadow below; SceneLoadHelp::LoadSprite adds the
  // folder.
  std::string BodyImgName;
  std::string ShdowImgName;
  std::vector<Hole> HoleList;
  // The key is the index of the path in the polygon collider, and the value is that path's points
  // in order.
  std::map<int, std::vector<Vector2>> ColliderPath;

  FIELDS(Panel, Id, ColorType, LayerName, LocalPosition, Rotation, BodyImgName, ShdowImgName, HoleList, ColliderPath);
};

// A layer carries no number of its own. Its place in LayerList decides its depth, its drawing
// order and the ids of its pieces, so reordering the list changes all three.
struct Layer {
  std::vector<Screw> ScrewList;
  std::vector<Panel> PanelList;

  FIELDS(Layer, ScrewList, PanelList);
};

struct LevelData {
  int LevelId = 0;
  int MaxComplementHole = 5;
  ScrewMatchCfg::LevelType LevelType = ScrewMatchCfg::LevelType::Normal;
  int LimitTime = -1;
  LevelDifficulty Difficulty = LevelDifficulty::Normal;
  std::vector<MatchResult> ResultGroups;
  // The only member that GenerateElementInScene reads.
  std::vector<Layer> LayerList;

  FIELDS(LevelData, LevelId, MaxComplementHole, LevelType, LimitTime, Difficulty, ResultGroups, LayerList);
};

// The older points as the engine's.
inline Vec3 ToolV3ToEnginV3(const Vector3& point) { return {point.X, point.Y, point.Z}; }
inline Vec2 ToolV2ToEnginV2(const Vector2& point) { return {point.X, point.Y}; }
std::vector<Vec2> ToolV2ListToEnginV2List(const std::vector<Vector2>& points);
std::vector<Vec3> ToolV3ListToEnginV3List(const std::vector<Vector3>& points);

}  // namespace velmora::ScrewScripts::ScrewMatchCfg

/*
 * Makes the animation components known to the engine, gives it decoders for their assets and adds
 * two playback passes to the frame.
 */
#include "engine/animation/register.h"

#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/animation/video_player.h"
#include "engine/assets/asset_kinds.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

std::shared_ptr<ClipSet> DecodeClips(AssetData data) { return ClipSet::Parse(data.bytes); }

std::shared_ptr<VideoFile> KeepVideoBytes(AssetData data) {
  return std::make_shared<VideoFile>(std::move(data.name), std::move(data.bytes));
}

}  // namespace

void RegisterAnimationComponents() {
  RegisterComponents<Animator, Figure, VideoPlayer>();
  AssetKinds::Register<ClipSet>("anim", &DecodeClips);
  AssetKinds::Register<VideoClip>("video", &VideoClip::Decode);
  // The same kind under a second type: asked for as a VideoFile, an asset keeps its bytes
  // undecoded.
  AssetKinds::Register<VideoFile>("video", &KeepVideoBytes);
  Engine::Instance().AddSystem(FramePhase::Animators, &Playback::AdvanceAll);
  Engine::Instance().AddSystem(FramePhase::Layout, &Playback::ShowLateStarters);
}

}  // namespace velmora

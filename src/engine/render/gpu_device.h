#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gpu_program.h"
#include "engine/render/render_texture.h"
#include "engine/render/solid_pass.h"

// OpenGL's fence, as its header declares it.
struct __GLsync;

namespace velmora {

class SolidMesh;
struct SolidPass;

class SolidLighting;

// Everything that talks to OpenGL ES: textures, targets and the drawing of lists.
class GpuDevice {
 public:
  // Any deeper, and the neighbours on an atlas page would bleed into each other.
  static constexpr int kDeepestMipmap = 2;

  // Opens a context with no window if there is none yet.
  static GpuDevice& Instance();
  static bool IsOpen();

  // These do nothing for what the device never held.
  static void Release(Texture& texture);
  static void ReleaseTarget(RenderTexture& target);
  static void Release(SolidMesh& mesh);

  // `opaque` reads it as a screen shows it, with no alpha.
  static Bitmap Read(const RenderTexture& target, bool opaque = false);
  // What the window shows, read as a screenshot is laid out.
  static Bitmap ReadWindow(int width, int height);
  // What the device holds of a texture, as picture files are laid out.
  Bitmap ReadBack(Texture& texture);

  // Null for the window.
  void SetTarget(RenderTexture* target);
  // Makes what was drawn into the target readable as a texture.
  void FinishTarget();
  void CopyTargetTo(RenderTexture& copy);
  // Copies the target's colours into a picture of its size, already made, within `box` alone; the rest of it is left
  // as it was.
  void CopyTargetInto(RenderTexture& copy, const DrawList::PixelBox& box);

  // Wipes depth and stencil, and the colours too if one is given.
  void Clear(std::optional<Color> color);
  // The same within a box of the target's pixels, counted from its bottom left.
  void Clear(std::optional<Color> color, const DrawList::PixelBox& box);
  // Wipes depth and stencil, and takes the colours as wiped to `color`, as what is drawn over them and kept is told
  // from them, without painting them: the list drawn next paints every pixel opaque.
  void ClearBeneathCover(Color color);
  // A plain list over a wiped target may be drawn later in the frame, before anything else is drawn there, or left out
  // when a kept 3D picture drawn next already holds it: its textures live until the frame's end.
  void Draw(const DrawList& list);
  // Draws the list's batches from `first` up to `last` alone, as they are drawn among the rest, over a kept picture of
  // what lies beneath them. A part that reaches the list's end keeps its layers as the whole list would.
  void Draw(const DrawList& list, size_t first, size_t last);
  // The side of the tiles of the target that a large sprite is drawn within, and where they are laid from on the
  // target now set: its top left where it is drawn as the window is, else its bottom left.
  static constexpr int kTileSide = 16;
  Vec2Int TilesOrigin() const;
  // Draws only the large sprite of the list's batch `batch` whose quad begins at `vertex`, within each of `boxes`, as
  // drawing the list within boxes draws it there.
  void DrawSpriteWithin(const DrawList& list, size_t batch, size_t vertex, std::span<const DrawList::PixelBox> boxes);
  // Whether a picture of the target's size, drawn as its frames are, can be shown over it pixel for pixel: not on a
  // target of several samples to a pixel, which the picture would not have.
  bool ShowsKeptPictures();
  // The same of the window, whatever the target is.
  bool WindowShowsKeptPictures();
  // Shows a picture of the window's size in the window, every pixel of it, whatever the target is; the target stays as
  // it was. It goes through the window's copy of the picture, as ShowKept's does, made again only within `boxes` where
  // the copy held the picture as it stood at the version `since` and it has been drawn again only within them since.
  void CopyIntoWindow(const RenderTexture& picture, uint64_t since = 0, std::span<const DrawList::PixelBox> boxes = {});
  // Shows such a picture over the target as it stands, with no blending, within the box that DrawOnlyWithin set if one
  // is set. Depth and stencil are left as they were.
  // Its pixels are copied in as they stand, row by row, into a texture of its size, and into the window
  // from a copy of the picture laid out as the window's rows are, made when the picture is first shown there as it
  // stands: the software renderer copies such rows as memory, where drawing them fetches and writes each pixel. False
  // where it was copied so, true where it was drawn.
  bool ShowKept(const RenderTexture& picture);
  // Whether the picture is drawn as the window is: the window's rows run from its top, and the renderer places each
  // shape's pixels there otherwise than in a texture's rows, so that a colour that changes across a shape can round to
  // another step in some rows. A picture so drawn lies upside down, as the window's rows do, and its pixels are those
  // that the window would take, to the bit; boxes within it are still counted from its bottom left. Where pictures may
  // hold the window's order of colours, it holds that too, and the window takes its rows with no copy of it laid out
  // as the window's made first. Drawn so only where the device can, and only flat lists, without kept layers. What the
  // picture held is lost at a change.
  bool DrawAsWindow(RenderTexture& picture, bool asWindow);
  // The picture, as it stood at the version `since`, has been drawn again only within `boxes`: the window's copy of it,
  // where it held it so, is made again within them alone.
  void KeptRedrawnWithin(const RenderTexture& picture, uint64_t since, std::span<const DrawList::PixelBox> boxes);
  // Draws the list with every pixel cut away, so that what the device makes for a pairing of shader, state and kind of
  // texture that it has not drawn before is ready for the frame that shows it; a part that a layer could keep is drawn
  // so into a layer's kind of picture too. Only the batches whose pictures the device holds already.
  void DrawUnseen(const DrawList& list);
  // A window readied ahead of its opening, drawn unseen: the pictures in blocks that it samples over a tenth of the
  // screen or more, shown at their size or larger, earn their plain copies at this frame's end, the most sampled first,
  // within the room that the copies share. Its opening frames draw it whole over what lies beneath, each pixel of it
  // sampled anew, where frames drawn in part take half a second to earn them. `beforeAMove`: for a view about to move,
  // only those over half of the screen or more, each made at a frame's end from the next one on, one a frame, the most
  // sampled first, so that no frame takes the unpacking of several large pages, nor the one that earns them, which
  // readies what is to come; each goes as a copy sampled as it was made would, and at a change of scene.
  void EarnCopiesAhead(const DrawList& list, bool beforeAMove = false);
  // The same for one page in blocks that the device holds, which a frame to come samples over much of the screen, such
  // as the board's of a level about to be built, whose first frame draws it whole: made at this frame's end where the
  // copies' room allows, and kept until a frame samples it.
  void EarnCopyAhead(Texture& page);
  // A sprite of a picture in blocks about to be drawn over much of the screen in frames drawn whole, as rays that turn
  // over a view's move: the picture earns a plain copy of the sprite's rows alone, folded where they fold, made in turn
  // after those earned ahead of the move, and let go as they are.
  void EarnCopyOfSpriteAhead(const Sprite& sprite);
  // Compiles the shader's program now, unless it has one: true if it did. Of a plain shader, the program for even
  // batches where the device shades them so.
  bool MakeProgram(const Shader& shader);
  // Depth-tested, with only the outer sides of triangles; it leaves the depth for what follows. Gives the number of
  // calls it took.
  int Draw(const SolidPass& pass);
  // Waits for the frame before, so that at most one is drawn behind the game. It also lets go of what the frame's lists
  // left to it: a program that draws pictures off the screen without drawing frames ends a frame of its own.
  void EndFrame();
  // Waits until the renderer has drawn all that the frames ended so far gave it, as a swap waits for the frame that it
  // shows; and whether it has, without waiting.
  void WaitForFramesEnded();
  bool FramesEndedDrawn() const;
  // Whether a list or a pass has been drawn since the last frame ended.
  bool DrewSinceFrameEnd() const { return _drewSinceFrameEnd; }
  // The lists of the frame before that are remembered for keeping their still parts as a layer.
  int RememberedLists() const;
  // What the room of the kept layer of windows holds of the renderer's memory; none once it has gone.
  size_t LayerRoomBytes() const;
  // Whether the lit things that stay as they were are drawn once and copied while the camera and the light stay too.
  // On by default; the picture is the same either way.
  void SetKeepsStillSolids(bool keeps) { _keepsStill = keeps; }
  // Whether the part of a flat list from a shape over its whole target upward, such as a window with its dim over a
  // scene, is drawn once into a picture of its own while it stays as it was, and shown from there as one copy, but for
  // the few pixels under two or more of its shapes and no opaque one, which are drawn in place. On by default; the
  // picture is the same either way.
  void SetKeepsStillLayers(bool keeps) { _keepsLayers = keeps; }
  // Whether a batch of a plain shader that is even (DrawList::Batch::even) is shaded by that shader's even program,
  // where the device interpolates without the eye's distance. On by default; the picture is the same either way.
  void SetShadesEven(bool shades) { _shadesEven = shades; }
  // Whether a wipe of depth and stencil alone is put off until something tests or writes them, and left out where
  // nothing has drawn them since the last wipe: a camera that wipes the depth beneath flat things that never test it
  // then costs no pass over the target. On by default; the picture is the same either way.
  void SetDefersDepthWipes(bool defers);
  // The wipes of the window's or a texture's depth and stencil that the device has made, counted from its opening.
  static int64_t DepthWipes();
  // Of those, the wipes that took the colours too.
  static int64_t ColourWipes();
  // Takes a texture's picture now rather than in the frame that first draws it.
  void Prepare(Texture& texture) { Bind(texture); }
  // The same about `mostBytes` at a time where the picture can be parted: one in blocks, or one decoded already, goes a
  // band of rows at a time.
  // True once the device holds it all; a frame that draws it first takes what is left.
  bool Prepare(Texture& texture, size_t mostBytes);
  // A 3D mesh's print, with the smaller copies that the 3D pass samples: true if it was not yet on the device.
  bool Prepare(const SolidMesh& mesh);
  // Whether the device has the whole of a texture's picture, so that drawing it hands over nothing more.
  static bool Holds(const Texture& texture);
  // Whether what drawing it will show can be told now: the device has all of it, or all but patches or new pixels that
  // drawing hands over first, such as a new letter on a page of glyphs or a film's next frame, which change no pixels
  // but those of the shapes that show it.
  static bool Tells(const Texture& texture);
  // Changes whenever what the device holds of the texture's picture may have changed.
  static uint64_t Version(const Texture& texture) { return texture._deviceVersion; }
  // Add to `bytes` what a list or a 3D pass would draw, as bytes that differ whenever its pixels may: its shapes,
  // states, pictures as the device holds them, and its materials' values. False where that cannot be told before it is
  // drawn: a picture that the device does not hold yet but for its patches, or a shader that reads the time.
  static bool Describe(const DrawList& list, std::string& bytes);
  static bool Describe(const SolidPass& pass, std::string& bytes);
  // A mesh as drawn: which of the process's meshes it is, and the picture printed on it as the device holds it.
  static void Describe(const SolidMesh& mesh, std::string& bytes);
  // The same for one batch of a list, told apart from where its vertices lie among the list's, with the box of the
  // target's pixels that it may paint. Its vertices come last, in the order drawn, from `shapes` on.
  static bool Describe(const DrawList& list, size_t batch, std::string& bytes, DrawList::PixelBox& box, size_t& shapes);
  // A batch's picture, material, blending, clip and shapes; false where they may draw other pixels in every frame.
  // `beforePatches`: a picture that patches alone fill is told as it was before patches beside what the batch samples.
  // `withoutHole`: a spotlight's hole, its place and size, is left out.
  static bool TellState(const DrawList::Batch& batch, std::string& bytes, bool beforePatches = false,
                        bool withoutHole = false);
  // Of a batch of the spotlight, its state told without its hole's place and size, and the box of the target's pixels
  // whose cover the hole may change: two such batches told alike, their shapes the same, paint alike outside both of
  // their holes' boxes, the rest of the shade being whole. False for a batch of any other shader, or not told.
  static bool DescribeHole(const DrawList& list, size_t batch, std::string& bytes, DrawList::PixelBox& box);
  // Of a batch of the spotlight on a target of that size, the box of the pixels whose cover its hole may change, within
  // its clip; none where the hole is closed. Outside it the shade covers whole.
  static DrawList::PixelBox HoleBox(const DrawList::Batch& batch, int width, int height);
  // The boxes of those pixels within the hole where the shade covers naught, and a shape of it leaves what lies beneath
  // as it was wherever it blends; none where the canvas lies turned on the target.
  static std::vector<DrawList::PixelBox> HoleInside(const DrawList::Batch& batch, int width, int height);
  // Whether each triangle of a batch of the plain shader, shown at its size or larger, samples only within one patch of
  // a picture that patches alone fill, made or waiting, while those waiting go beside the rest: patches since change
  // none of its pixels, as a new letter drawn onto a page of glyphs changes none of the letters shown before.
  static bool SamplesOnlyWithinPatches(const DrawList& list, const DrawList::Batch& batch);
  // The box of a target's pixels that triangles of those vertices may paint within `clip`: all of it for vertices
  // behind the eye.
  static DrawList::PixelBox BoxAround(std::span<const DrawList::DeviceVertex> vertices, int width, int height,
                                      const DrawList::PixelBox& clip);
  // While a box is set, what is drawn, wiped included, goes only within it, and the rest of the target keeps what it
  // holds; the layers kept of still windows stay as they were for the frames drawn whole. A 3D pass that is the one
  // the frame before drew is drawn afresh within the box, its kept picture left as it was. One whose things moved
  // since (`thingsMoved`), over what lay beneath them before (`beneathAsBefore`), shows those that stand still from
  // their kept picture and draws the rest over it, as a frame drawn whole does, where the picture serves as it stands;
  // where it is mended, that is done once, at the first box; where it would be kept anew, the pass draws nothing and
  // the frame is to be drawn whole.
  void DrawOnlyWithin(std::optional<DrawList::PixelBox> box, bool thingsMoved = false, bool beneathAsBefore = false);
  // The pieces, apart from one another, that a frame of 3D things drawn in part is drawn within, in their order, until
  // given none: where its first shows the kept picture as it stands over all that lies beneath, the picture's colours,
  // depth and stencil go into every piece there, before any is drawn, each piece's own wipe then left out.
  void ShowStillAheadWithin(std::span<const DrawList::PixelBox> pieces);
  // The frame is drawn whole, though something of it was drawn within boxes first, such as a kept picture mended: the
  // layers of its lists end with it as a whole frame's do.
  void DrawWholeAfterBoxes() {
    _within.reset();
    _partFrame = false;
  }
  // Whether the frame about to be drawn has 3D things. Where the frame drawn before it had none, as when a scene of
  // them comes in beneath a window, things that none of that frame's passes showed keep their picture in this frame,
  // so that the frames after it show them from there; the plain lists over the wiped window beneath them wait for the
  // pass, which draws them into that picture, in a frame drawn whole. Set for each frame and cleared at its end.
  void SetFrameHasThings(bool has);
  // The kept picture of a view about to come into sight, whose cameras are held out of the frames until then
  // (Camera::HeldAhead): the lit things and shadows of `pass` over the flat lists beneath them, `beneath`, on the
  // window wiped to `wiped`, drawn as the frame that first shows them would keep them, a band of the window in each
  // frame that calls it. Once every band is in, the picture serves that frame as it stands, and it copies the picture
  // in rather than drawing it all. Only in the window where it keeps 3D things' pictures, with every picture held
  // whole; begun again wherever what it shows differs from what the bands before drew, and drawn no further once done.
  // Without `withShadows` the picture holds none of the shadows, which the frames then draw over it.
  void DrawViewAhead(const SolidPass& pass, Color wiped, const std::vector<DrawList>& beneath, bool withShadows = true);
  static constexpr int kBandsAhead = 3;
  // Whether the last 3D pass drawn over the whole target showed its lit things from their kept picture as it stood.
  bool ShowedThingsFromKeptPicture() const { return _showedThingsFromKept; }
  // Whether the frame being drawn, up to its end, showed a list's kept layer or kept one anew.
  bool DrewThroughLayer() const { return _drewThroughLayer; }
  // Whether a 3D pass of the frame drawn within boxes asked for it to be drawn whole; asking forgets it.
  bool TakeWholeFrameWanted() { return std::exchange(_wholeFrameWanted, false); }
  // The window's pixels within a box, counted from the bottom left, as they stand.
  static std::vector<Color32> ReadWindowPixels(const DrawList::PixelBox& box);
  // Whether the still things and layers are kept, which changes a pixel's rounding here and there.
  bool KeepsStillSolids() const { return _keepsStill; }
  bool KeepsStillLayers() const { return _keepsLayers; }
  // Whether pictures in blocks are unpacked into plain pixels as they are handed over, even where the device could
  // sample the blocks as they stand: four times the memory, sampled faster by a software renderer. Off by default, and
  // for the pictures handed over from then on.
  static void SetUnpacksBlocks(bool unpacks);
  bool SamplesBlocks() const;
  // Whether a picture in blocks that frames drawn in part draw again within their boxes, frame after frame, is sampled
  // from a copy of it as plain pixels that the device unpacks from the blocks itself: the renderer reads the copy as it
  // reads the blocks, to the bit, in about half the time, and the copy holds four times their memory while it lasts.
  // On by default; off, none is made or sampled.
  void SetSamplesPlainCopies(bool samples) { _samplesPlainCopies = samples; }
  bool SamplesPlainCopies() const { return _samplesPlainCopies; }
  // Lets the plain copies of some rows of their pictures go, as a change of scene does: they hold what the scene
  // before drew, and would stay while the next one draws other rows of the same pages. So do those made ahead of a
  // view's move, which is over.
  static void DropCopiesOfSomeRows();
  // At a change of scene: the room of the kept layer of windows goes at once where no layer has been kept or shown for
  // a second, the scene's windows having gone before it, rather than stay while the next scene plays, as a 3D level
  // does for some hundreds of frames after the window before it; the next window to stand still makes it again.
  static void LetLayerRoomOfTheSceneLeftGo();
  // The bytes that the device holds for every texture: pictures, their smaller copies and rooms drawn into.
  static size_t PictureBytes();
  // Every copy in plain pixels that the renderer keeps of what it is handed, to sample or show it for less, draws on
  // this one budget, whatever kind of copy it is: together they hold at most so many bytes of the renderer's memory.
  // It holds the kit's page and a mode's page of 4 MB together, as the window before a 3D level samples both over
  // much of the screen while it opens; the modes' peak memory leaves it below the limit of 150 MB above a bare
  // context, with some 10 MB to spare. A copy takes its room before it is made, refused where that would pass the
  // budget, and gives it back as it goes.
  static constexpr size_t kMostCopyBytes = size_t{13} << 20;
  [[nodiscard]] static bool TakeCopyRoom(size_t bytes);
  static void GiveCopyRoom(size_t bytes);
  // What the copies hold now.
  static size_t CopyBytes();

 private:
  GpuDevice();

  // The smaller copies are made with the upload if `withMipmaps`, and else only when asked for.
  void Bind(Texture& texture, bool withMipmaps = false);
  // Both act on the bound texture.
  void MakeMipmaps(Texture& texture);
  void Upload(Texture& texture, bool withMipmaps);
  void UploadBlocks(Texture& texture, std::string_view bytes);
  static void SetDeviceBytes(Texture& texture, size_t bytes);
  // Clears the whole of a texture that holds no picture yet.
  void Wipe(Texture& texture);
  // Whether each patch waiting for a texture that patches alone fill goes into pixels that no patch wrote before, nor
  // another of them, with a rim of clear pixels: a shape that samples within an earlier patch reads what it read.
  static bool PatchesGoBeside(const Texture& texture);
  // The version that such shapes tell the texture by: the device's, or the one before the patches that went beside.
  static uint64_t ToldBeforePatches(const Texture& texture);
  // Hands over the next rows of a texture being handed in bands, about `mostBytes` of them: true once it is all there.
  bool HandOver(Texture& texture, size_t mostBytes);
  // The same for a decoded picture's rows.
  bool HandOverRows(Texture& texture, size_t mostBytes);
  void MakeStorage(RenderTexture& target);
  void BindTarget() const;
  // The window's for no target.
  Vec2 TargetSize() const;
  unsigned TargetFramebuffer() const;
  // The batches' pictures handed over, with the smaller copies of those shown small, before the first call.
  void BindPictures(std::span<const DrawList::Batch> batches);
  void UploadGeometry(const DrawList& list);
  // Adds what a list drawn on the target puts there to `_wiped`, or forgets it if the list is not plain.
  void NoteDrawn(const DrawList& list);
  // The program for a batch of that state; for an even one (DrawList::Batch::even) of a plain shader, the even one.
  const GpuProgram& ProgramFor(const DrawList::State& state, bool even = false);
  // Whether an even batch of the shader is shaded by its even program.
  bool ShadesEven(const Shader& shader) const;
  bool MakeProgram(const Shader& shader, bool even);
  // The colour alone, as the plain white picture is drawn; for an even batch, by the even program.
  const GpuProgram& ColourProgram(bool even);
  // A batch of the spotlight within `cut`, `program` its own, its indices from `offset` on.
  void DrawShade(const DrawList& list, const DrawList::Batch& batch, const GpuProgram& program,
                 const DrawList::PixelBox& cut, size_t offset);
  void Upload(SolidMesh& mesh);
  void MakeSolidState();
  // The light's values in each program that draws a pass, and its instances handed over.
  void LightPass(const SolidPass& pass, const SolidLighting& light);
  // How a pass's lit things are drawn: all of them, those that stay still from the kept picture and the rest over it,
  // the same with the picture kept anew, or with the picture mended where kept things moved or left.
  enum class StillUse { Drawn, Kept, Remade, Mended };
  StillUse WeighStill(const SolidPass& pass, const SolidPass::Batch& batch, const SolidLighting& light);
  // How a pass whose things moved is drawn in a frame drawn within boxes, weighed at its first box: `Mended` mends the
  // kept picture there and is `Kept` after it.
  enum class PartUse { Unweighed, Afresh, Kept, Mended, Whole };
  PartUse WeighStillInPart(const SolidPass& pass, const SolidPass::Batch& batch, const SolidLighting& light);
  bool KeepsStillOnTarget() const;
  // `beneathLeftOut`: the lists beneath them were not drawn, and come from the kept picture too; `beneath` holds them
  // when the picture is mended.
  int DrawLit(const SolidPass& pass, const SolidPass::Batch& batch, StillUse use, const std::vector<DrawList>& beneath,
              bool beneathLeftOut);
  // Draws the kept picture anew within `changed` in the picture itself, as a mend draws a box: wiped there, the lists
  // beneath, the kept things and their shadows; then copies it into the target within `shown`.
  int RemakeStill(const SolidPass& pass, std::span<const SolidPass::Instance> instances,
                  const std::vector<DrawList>& beneath, const DrawList::PixelBox& changed,
                  const DrawList::PixelBox& shown);
  // What a mend draws into the window's picture, drawn ahead where the device has not drawn it yet, every pixel cut
  // away: the software renderer makes a program for each way of drawing into a kind of picture the first time, some
  // tens of milliseconds where no earlier run left one. The lit things, the shadows once a pass has them, and a box's
  // wipe in a frame that keeps the picture anew (`keptAnew`), which takes over the pixel wiped.
  void PrepareMend(const SolidPass& pass, std::span<const SolidPass::Instance> instances, bool keptAnew);
  // Mends the kept picture where kept things moved or left, or came to rest, and keeps the mended part; the target is
  // bound again after it. Gives the calls made.
  int MendInStill(const SolidPass& pass, const SolidPass::Batch& batch, const std::vector<DrawList>& beneath);
  // Mends it so and shows it within `shown`.
  int MendStill(const SolidPass& pass, const SolidPass::Batch& batch, const std::vector<DrawList>& beneath,
                const DrawList::PixelBox& shown);
  // Whether a list just noted over the wiped target may wait for the pass that may leave it out.
  bool MayWait() const;
  // Whether this frame, drawn over the whole target, has 3D things where the last frame drawn had no lit ones.
  bool ViewJustCame() const;
  void DrawWaiting();
  void DropWaiting();
  // A list whose textures are ready.
  void DrawReady(const DrawList& list);
  // The list's batches from `first` up to `last`, its geometry handed over.
  void DrawBatches(const DrawList& list, size_t first, size_t last);
  // A batch whose vertices' indices begin at `offset` among those handed over, each large sprite of it that the list
  // tells where it shows drawn only within the tiles of the target that it shows in, but for those that the list's
  // batches before `drawnTo` hide, and the rest as it comes.
  void DrawInTiles(const DrawList& list, const DrawList::Batch& batch, size_t offset, size_t drawnTo);
  // The sprite that DrawSpriteWithin draws alone, by its first vertex, and the boxes that it is drawn within.
  std::optional<size_t> _spriteAlone;
  std::span<const DrawList::PixelBox> _spriteAloneWithin;
  // The texture to sample for a batch: the plain copy of its blocks where it has one of the picture as it stands and
  // the batch does not read the smaller copies, which the plain one lacks, nor rows that the copy does not hold; else
  // its own. `rowScale` is what the batch's picture coordinates are to be multiplied by across the rows: the picture's
  // rows over the copy's, and across its columns likewise.
  unsigned SampledFor(const DrawList& list, const DrawList::Batch& batch, Vec2& scale) const;
  // The program that draws a batch of a plain shader with its picture's coordinates scaled, as a copy of fewer rows
  // than its picture is sampled.
  const GpuProgram& ScalingProgramFor(const DrawList::State& state, bool even = false);
  // Counts a picture in blocks that a frame drawn in part draws within its box, about so many pixels of it, and the
  // rows that the batch samples.
  void NoteDrawnInBox(const DrawList& list, const DrawList::Batch& batch, int64_t pixels);
  // Counts a frame that sampled a picture's plain copy, which keeps it.
  void NoteCopySampled(Texture& texture);
  // At a frame's end: the plain copies that pictures drawn within boxes for long enough have earned are made, and those
  // of pictures no longer so drawn, or changed since, let go.
  void KeepPlainCopies();
  // Of `rows` rows: the picture's, or fewer to hold only those marked in `held`; and of `columns` columns so, those
  // marked in `heldColumns`. False where the device has no way to draw it.
  // Whether a copy that frames drawn within boxes earn may hold only the rows that they sample: only of a picture of a
  // power of two of rows, as a copy of some rows is earned by a tenth of the screen a frame, and those of other pages
  // took a care level's peak of memory 2 MB higher; and the rows that such a copy holds.
  static bool FoldsInBoxes(const Texture& texture);
  static int RowsInBoxes(const Texture& texture);
  // Whether such a copy holds the areas that those frames sample, each in its own columns, rather than whole rows:
  // rows that meet when folded share the copy's rows where their columns lie apart. Not where they were too many.
  static bool AreasFold(const Texture& texture);
  // Whether its copy holds all that frames drawn within boxes sample, by the rows or the areas that it holds.
  static bool CopyHoldsInBoxes(const Texture& texture);
  // Whether the texture's plain copy holds every pixel of its picture; whether it holds the rows and columns marked, or
  // every one where none are marked.
  static bool CopyWhole(const Texture& texture);
  static bool CopyHolds(const Texture& texture, const std::vector<uint64_t>& rows,
                        const std::vector<uint64_t>& columns);
  // `areas`: where it holds fewer rows and every column, only those areas of them, each in its own columns.
  bool MakePlainCopy(Texture& texture, int rows, const std::vector<uint64_t>& held, int columns,
                     const std::vector<uint64_t>& heldColumns, const std::vector<PictureArea>& areas = {});
  static void DropPlainCopy(Texture& texture);
  // The same for all of them, those of a still part above one of its starts from the kept layer, where it has one.
  void DrawLayered(const DrawList& list, size_t first = 0);
  // Whether a batch can be drawn into a layer.
  bool Keepable(const DrawList::Batch& batch) const;
  // The ways of drawing a layer of an unseen list made ahead of the frame that first keeps one.
  void WarmLayer(const DrawList& list);
  // In the window's first list drawn unseen: a picture shown small, from its smaller copies.
  void DrawSmallUnseen();
  // The kept layer's picture over the whole target; cut away while drawing unseen. `fromTop`: a picture drawn from its
  // top, as the window is, whose rows lie upside down.
  void ShowLayer(unsigned picture, bool fromTop);
  // Draws the list's batches from `from` up to `to` into the layer's picture, counts them over each pixel, and finds
  // the boxes within which they are drawn in place rather than shown from it, where it is left clear.
  void KeepLayer(const DrawList& list, size_t from, size_t to);
  // Each pixel of a picture of the target's size at its own place on the target, unblended, within the scissor as it is
  // set: by the program that shows kept pictures.
  void DrawPixelsOf(unsigned picture);
  // The same by the program in use, a triangle over the whole target.
  void DrawPixelsWithProgramInUse(unsigned picture);
  // The same from the picture's pixels `rows` rows above and `columns` to the right: row y of the target takes the
  // picture's row y + rows, and column x its column x + columns. False where the device has no way to draw it.
  bool DrawRowsOf(unsigned picture, int rows, int columns = 0);
  // The window's copy of a kept picture: upside down, as the window's rows lie in its memory, and in the window's order
  // of colours where the device has it, so that a copy into the window moves rows as they stand.
  struct WindowCopy {
    unsigned texture = 0, framebuffer = 0;
    Vec2 size{0};
    const RenderTexture* of = nullptr;
    uint64_t version = 0;
  };
  // Makes the copy hold the picture as it stands within the boxes, or whole where none are given.
  void CopyForWindow(const RenderTexture& picture, std::span<const DrawList::PixelBox> boxes);
  void DropWindowCopy();
  // Forgets the layers of lists that the frame did not draw.
  void EndLayers();
  void MakeLayers();
  // The room of the kept layer goes once no layer has been kept or shown for so many frames, or three frames after it
  // was made where none has been kept in it.
  void LetLayerRoomGo(int64_t framesUnused);
  // Room for the kept picture at the target's size, unless it has it.
  void MakeStillBuffers(Vec2 size);
  // Takes the kept picture's colours from the target, where the still things were just drawn over what lies beneath
  // them; of what lies beneath, only what is within `changed`, the rest being in the picture already.
  void KeepStill(Vec2 size, const DrawList::PixelBox& changed);
  // The depth alone of the slots that `drawn` marks, or of all, into the framebuffer, wiped first, only within the
  // box if given; it leaves the target bound, with culling and the scissor off.
  void DrawDepthInto(unsigned framebuffer, const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                     const std::vector<char>* drawn, const DrawList::PixelBox* within = nullptr);
  // The kept picture's depth and stencil within `_stillDepth`, into the target, if they wait; the depth is drawn into
  // the picture first if it is not there yet. `inPass`: within a 3D pass, whose way of facing it keeps. `within`: only
  // within those boxes, the rest still waiting.
  void CopyStillDepth(bool inPass = false, const std::vector<DrawList::PixelBox>* within = nullptr);
  // The kept picture's colours, or its depth, within the box into the target: drawn into the window, copied as they
  // stand into a texture target. It leaves blending, culling, the stencil test and the scissor off, and the depth test
  // on only when it copied depth.
  void CopyStillIn(const DrawList::PixelBox& box, bool depth);
  // The kept things' depth drawn into the kept picture wherever `need` reaches beyond what it holds already.
  void DrawKeptDepthAround(const DrawList::PixelBox& need);
  // The kept picture's colours whole into every piece of `_stillAhead`, the first being the box drawn, as over what
  // lies beneath left out; the later pieces' depth and stencil wiped, as their own wipes would.
  void ShowStillAhead();
  // Then their depth and stencil where something drawn over the picture tests it (`depthNeed`), each piece's own.
  void ShowStillDepthAhead();
  // Where something is drawn or wiped in a piece given the picture ahead, before its pass shows it there: the piece is
  // wiped as its own wipe would have, and the pass copies the picture in as it would without.
  void TakeStillAheadBack();
  // Wipes a box of the kept picture, depth and all, and draws there what lies beneath the things. The picture is bound.
  void WipeInStill(const DrawList::PixelBox& box, const std::vector<DrawList>& beneath);
  // Draws the kept things and the shadows that stay, as a picture kept anew holds them. Gives the calls made.
  int DrawKept(const SolidPass& pass, std::span<const SolidPass::Instance> instances);
  // How the lit things are drawn over the moving ones drawn over the kept picture where they may meet kept ones at
  // one depth, as `FindTiesOverKept` found: as ever; or their parts that mark where they lie at the depth drawn there;
  // or their parts drawn again, each showing only where it lies at the depth drawn there over something marked.
  enum class AtTies { kNone, kMarks, kAgain };
  // The lit things, drawn together by the meshes gathered last; only the slots that `drawn` marks, if given.
  int DrawSlots(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                const std::vector<char>* drawn = nullptr, AtTies atTies = AtTies::kNone);
  // The parts of the slots of this frame's ranges from `begin` to `end` drawn again or marking, in their order.
  int DrawTiedParts(AtTies atTies, size_t begin, size_t end);
  // Which parts of the things are drawn again over the moving ones drawn over the kept picture, and which of theirs
  // mark where they lie first, so that where a moving one and a kept one meet at one depth the one shows that a frame
  // drawn afresh draws later: whether any.
  bool FindTiesOverKept(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances);
  // How much nearer each slot of the things is brought, by the rank of its enabled order.
  void TakeNearer(std::span<const SolidPass::Instance> instances);
  void GatherSlots(const SolidPass& pass, const SolidPass::Batch& batch);
  // Takes the lit things' enabled orders among those that their ties of depth are broken by, once a frame before any
  // of them is drawn.
  void RankTies(std::span<const SolidPass::Instance> lit);
  // The pass's instances handed to the device, for `DrawBatch`.
  void UploadInstances(const SolidPass& pass);
  // The instanced program, its camera and the pass's instances made ready for `DrawBatch`.
  void BeginInstanced(const SolidPass& pass);
  int DrawBatch(const SolidPass& pass, const SolidPass::Batch& batch);
  void SortSlots(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                 const std::vector<char>* drawn);
  void LayerPrints(const std::vector<const Texture*>& printed, int side);

  struct SolidState;

  RenderTexture* _target = nullptr;
  // Whether the window's own framebuffer takes the kept picture's copies as a target does: its depth of 24 bits and its
  // stencil of 8, with one sample for each pixel.
  bool _windowKeeps = false;
  // Whether it can sample block pictures as they stand; otherwise they are unpacked for it.
  bool _samplesBlocks = false;
  std::map<const Shader*, GpuProgram> _programs;
  // Whether it interpolates without the eye's distance; and the plain shaders' programs for even batches, made with
  // the others.
  bool _interpolatesFlat = false;
  bool _shadesEven = true;
  std::map<const Shader*, GpuProgram> _evenPrograms;
  std::vector<uint32_t> _indices;
  // The bytes that the flat lists' buffers of vertices and indices hold, as last handed over.
  std::vector<std::byte> _handedVertices, _handedIndices;
  __GLsync* _lastFrame = nullptr;
  bool _drewSinceFrameEnd = false;
  unsigned _flatVertices = 0;
  // Reads back a texture's picture; made when first needed.
  unsigned _readFramebuffer = 0;
  // Draws into a texture for the device's own needs; made when first needed.
  unsigned _workFramebuffer = 0;
  SolidState* _solid = nullptr;  // Made with the first 3D pass, and kept.
  // What the target holds, while that can be told: the colour it was wiped to, depth and stencil as wiped, and the
  // plain flat lists drawn over the colour since. Empty once anything else was drawn on it or the target changed.
  struct Wiped {
    Color color;
    // What those lists were, as bytes that differ whenever their pixels may: their shapes, states and pictures.
    std::string drawn;
    // The lists themselves, on the window once it has drawn lit things, for a kept picture drawn anew over them.
    std::vector<DrawList> lists;
  };
  std::optional<Wiped> _wiped;
  // Plain lists over the wiped target, not drawn yet, which the kept 3D picture holds as far as they go, or which a
  // picture kept anew in the window would draw into itself; whether they are all that was drawn there.
  std::vector<DrawList> _waiting;
  bool _waitingFromStart = false;
  // Lists are drawn only within this box while it is set.
  std::optional<DrawList::PixelBox> _within;
  // Set by DrawOnlyWithin until the frame ends.
  bool _partFrame = false;
  bool _thingsMoved = false, _beneathAsBefore = false;
  PartUse _partUse = PartUse::Unweighed;
  // Whether the frame drawn within boxes mended the kept picture at its first.
  bool _mendedInPart = false;
  bool _showedThingsFromKept = false;
  bool _frameHasThings = false;
  // While set, a wipe of the colours leaves them as they are, to be painted over.
  bool _coloursCovered = false;
  // Whether the last frame drawn, and this one so far, drew a pass with lit things.
  bool _litBefore = false, _litNow = false;
  // Whether a frame has been drawn on this device: a first frame follows no view, so nothing has just come into it.
  bool _endedAFrame = false;
  bool _drewThroughLayer = false;
  bool _wholeFrameWanted = false;
  // The colour that the target was wiped to beneath the last 3D pass weighed in a frame drawn whole.
  std::optional<Color> _wipedBeneathPass;
  bool _defersDepthWipes = true;
  // The target's depth and stencil are as a wipe of the whole left them: nothing has tested or drawn them since. Known
  // only within a frame, as a window's depth after a swap is not.
  bool _depthAsWiped = false;
  // A wipe of the target's depth and stencil asked for and put off; made before anything tests or writes them, and
  // made part of the next wipe of the colours.
  bool _depthWipeOwed = false;
  // Makes the wipe that is owed: within the box of a frame drawn in part, if one is set.
  void PayDepthWipe();
  // Before something that tests or writes depth or stencil on the target.
  void TouchDepth();
  // Where the kept picture's depth and stencil are still to be copied into the target: only once something drawn there
  // may test them, since a later camera often wipes them first. Empty when nothing waits.
  DrawList::PixelBox _stillDepth;
  // The pieces of a frame drawn in part given the kept picture before any was drawn: those whose pass has not shown it
  // yet wait, with the wipe that their own would have made.
  struct StillAhead {
    std::vector<DrawList::PixelBox> pieces;
    bool given = false;
    struct Waiting {
      DrawList::PixelBox piece;
      std::optional<Color> wipe;
      // Where the picture's depth went in.
      std::vector<DrawList::PixelBox> depth;
    };
    std::vector<Waiting> waiting;
    Waiting* Of(const std::optional<DrawList::PixelBox>& within) {
      if (!within) return nullptr;
      for (Waiting& one : waiting) {
        if (one.piece == *within) return &one;
      }
      return nullptr;
    }
  };
  StillAhead _stillAhead;
  bool _keepsStill = true;
  bool _unseen = false;
  // While the storage of a target in the window's order of colours is made: its room is made in that order alone.
  bool _roomInWindowColours = false;
  bool _smallDrawnUnseen = false;
  // The parts of flat lists kept as layers, for each list drawn on each target in a frame; made when first needed.
  struct Layers;
  Layers* _layers = nullptr;
  // While a layer is drawn: its shapes counted rather than blended.
  bool _countsShapes = false;
  // While a picture that the window's pixels come from is drawn, such as a layer or the kept picture of the 3D things:
  // shapes are placed from its top and boxes counted so, as the window's rows run, where the device can.
  bool _drawingFromTop = false;
  void DrawFromTop(bool fromTop);
  // Whether the kept picture of the 3D things is drawn so: for the window, and for a picture drawn as the window is.
  bool StillFromTop() const { return (!_target || _target->_asWindow) && _clipControl; }
  // While the pixels that a layer cannot give are drawn in place: only the batches that reach into it, within it.
  std::optional<DrawList::PixelBox> _layerBox;
  bool _keepsLayers = true;
  bool _samplesPlainCopies = true;
  // The frames that the device has ended, for telling frames in a row apart.
  int64_t _framesEnded = 0;
  // Whether the frame being drawn sampled a plain copy.
  bool _sampledPlainCopies = false;
  // Whether the window's framebuffer has more than one sample for a pixel, which a layer would not have.
  bool _windowSampled = false;
  WindowCopy _windowCopy;
  // Whether textures may hold colours in the order blue, green, red, alpha, as a window's pixels on X11 are.
  bool _bgraPictures = false;
  // Sets where clip space's top lands, for a target drawn as the window is; null where the device has no way to.
  void (*_clipControl)(unsigned origin, unsigned depth) = nullptr;
  // Whether the target's shapes are drawn from its top, as into the window.
  bool _clipFromTop = false;
  // The scissor over a box of the target, counted from its bottom left however its rows lie.
  void Scissor(const DrawList::PixelBox& box) const;
  // Draws the target's shapes from its top where it is drawn as the window, from its bottom otherwise.
  void PlaceShapesForTarget();
  // Whatever the device draws next places its shapes from the bottom, unless it asks otherwise.
  void PlaceShapesFromBottom();
  // Lit things are drawn with their depth tested and their back faces culled, cut to `within` where it is given.
  void BeginSolids(const DrawList::PixelBox* within);
  // The rows of a box of the target, and of the kept picture laid out as it is, as a copy between them takes them.
  DrawList::PixelBox RowsOf(const DrawList::PixelBox& box) const;
  // Shows kept pictures as they stand; made when first needed, and 0 if it does not build.
  unsigned _keptProgram = 0;
  unsigned _keptArray = 0;
  bool _keptProgramTried = false;
  // Shows a picture's pixels some rows above; made when first needed, and 0 if it does not build.
  unsigned _rowsProgram = 0;
  int _rowsAbove = -1;
  bool _rowsProgramTried = false;
  // The plain shaders' programs that scale their pictures' coordinates, made when first needed.
  std::map<const Shader*, GpuProgram> _scalingPrograms, _evenScalingPrograms;
};

}  // namespace velmora

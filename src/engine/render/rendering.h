#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/material.h"

namespace velmora {

class Camera;
class DrawList;
class Drawable;
class RenderTexture;
class SolidMesh;
struct Sprite;
class Texture;

struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
};

// Turns the scene into pictures. Without a window, a graphics device is opened by the first call that needs pixels.
namespace Rendering {

// Draws every camera and the overlay as the scene now stands, at the screen's size.
Bitmap Screenshot();
bool SaveScreenshot(const std::string& path);

// Draws a frame into the window's surface. A frame the same as the one drawn there last is not drawn again, nor
// needs showing: every camera, what each sees, the pictures they show and the screen's size as they were. Where the
// surface is found to lose its picture at a swap, frames are drawn into a picture of the screen kept from one to the
// next, in part where they may be, and each frame drawn there is copied whole into the surface.
void DrawToWindow();
// Whether the last call drew a frame, which the window then shows.
bool WindowFrameDrawn();
// Holds the screen's picture as it stands, in the window and in the screen's texture: no frame is drawn or swapped
// until the hold ends, or for at most a second of frames, but views held ahead of their coming are still drawn ahead. A
// passage keeps the world that it leaves whole on the screen so, while the next one is made beneath it, and shows
// that in one frame. A frame that must be drawn whole, as after an expose, ends the hold, unless the window is given
// its frames from a kept picture of its size, which is copied in again.
void HoldScreen();
// Holds the screen so for a few frames while the ground of the scene that now stands, what the frame that ends the hold
// would keep of it beneath what changes (a level's board over its backdrop, beneath the window that opens over it), is
// drawn ahead into the ground's picture, a band in each frame held: that frame then shows it from there rather than
// drawing it, as where a level is built in the frame that the window of the one before closes in. What changes in it
// from band to band is mended within the bands drawn. Drawn ahead only where frames are drawn in part; the hold lasts
// as long either way.
void HoldScreenWhileItsGroundIsDrawn();
// The bands that it draws the ground in, one a frame held.
inline constexpr int kGroundBands = 3;
// The bands that a view held ahead (`Camera::SetHeldAhead`) is drawn in, one a frame, held or not: a view held so for
// that many frames is copied in by the frame that first shows it.
inline constexpr int kViewBands = 3;
void EndScreenHold();
bool ScreenHeld();
// The next frame is drawn into the window whatever it holds: what the window showed has been uncovered, resized or
// brought back from the background, or is to be read back. Where the window is given its frames from a kept picture,
// that picture is copied into it again, and made anew at another size.
void DrawNextFrameWhole();
// Whether a frame the same as the one its screen holds, the window or the screen's texture, is left as it is. On by
// default; the pictures are the same either way.
void SetDrawsOnlyChanges(bool only);
// Draws a frame as the window would show it into a texture of the screen's size, kept from one call to the next.
RenderTexture& DrawToTexture();
// Draws one camera into its target texture.
void DrawCamera(Camera& camera);
// Copies what has been drawn so far into `copy`; only while a camera's `rendered` is being raised.
void CopyTargetTo(RenderTexture& copy);
// Scales what `source` holds to fill `target`. Halving at a time, each pixel is the mean of the four it covers.
void Shrink(RenderTexture& source, RenderTexture& target);
// The same into `rows` rows of `target` from `firstRow` down (row 0 is the top one); the other rows keep what they
// hold. A picture shrunk in bands, one band at a time, is the one shrunk whole when each band's rows are a whole number
// of output rows.
void Shrink(RenderTexture& source, RenderTexture& target, int firstRow, int rows);

// Fills a list with what a camera (null: the overlay) sees, in order. Needs no graphics device.
void Collect(const Camera* camera, DrawList& list);
// Lets `drawable` fill a list, as `camera` (null: the overlay) would draw it, seen or not, and hands it to the device
// with every pixel cut away: what drawing makes on the way, such as the pictures of its letters (on pages of their
// own) and the renderer's ways of drawing what the device holds already, is then ready for the frame that first shows
// it. Without `lettersAhead` its letters not drawn yet are left out and left for the frame that shows them, so that
// what the screen shows of every letter stays as it would have been. The pictures in blocks that it samples over much
// of the screen earn their plain copies now (`GpuDevice::EarnCopiesAhead`).
void DrawUnseen(Drawable& drawable, const Camera* camera, bool lettersAhead = true);
// The pictures in blocks that `camera` shows now over half of the screen or more, at their size or larger, such as its
// backdrop, earn their plain copies ahead of its move, one a frame from the next frame on
// (`GpuDevice::EarnCopiesAhead`): for a camera about to zoom, whose frames are then drawn whole, every pixel sampled
// anew, too few of them to earn a copy before the move ends. Its letters not drawn yet are left for the frame that
// shows them.
void EarnCopiesAhead(const Camera& camera);
// A page in blocks that a frame to come samples over much of the screen, such as the board's of a screw level about to
// be built, whose first frame draws it whole, earns its plain copy now, made at this frame's end where the copies'
// room allows (`GpuDevice::EarnCopyAhead`); nothing while no device is open.
void EarnCopyAhead(Texture& page);
// A sprite about to turn over much of the screen in those frames, such as rays over the zoom: its page earns a plain
// copy of the sprite's rows ahead, after those of the camera's pages (`GpuDevice::EarnCopyOfSpriteAhead`).
void EarnCopyOfSpriteAhead(const Sprite& sprite);

// Keeps ahead the backdrop that the frames of a camera that keeps its backdrop (`Camera::KeepsItsBackdrop`) will begin
// with, `backdrop` drawn alone as the camera sees it: the first frame that keeps what stands still of such a camera
// then takes it from that picture rather than drawing it, as a screw level's does where its camera is made and fitted
// ahead, out of the frames, as the level will fit its own. Nothing where the backdrop does not hide all beneath it,
// or no device is open. Where the picture's room is to be made first, only that is done, and false given: called
// again in a later frame, it draws the picture there.
bool KeepBackdropAhead(const Camera& camera, Drawable& backdrop);
// Makes the room of a backdrop to be kept ahead, where none is free, in a frame before the one that keeps it, as the
// way into a screw level does while the level's backdrop is handed to the device.
void MakeRoomForABackdropAhead();

// Hands a picture to the graphics device ahead of the frame that first shows it; nothing while no device is open.
void Prepare(Texture& texture);
// The same about `mostBytes` at a time where the picture can be parted (a picture in blocks, a band of rows at a time):
// true once the device holds it all, or while no device is open. A frame that shows it first takes what is left.
bool Prepare(Texture& texture, size_t mostBytes);

// Hands the picture printed on a 3D mesh to the graphics device as the 3D pass takes it, its smaller copies with it,
// ahead of the frame that first draws the mesh: true if it handed it over now, false for a mesh with none, one whose
// picture the device holds already, or while no device is open.
bool Prepare(const SolidMesh& mesh);

// Draws `texture` with `material` once, unseen, in the frame after the one that finds the texture on the device, one
// pairing a frame, and compiles the material's shader now: the software renderer builds code for each pairing of a
// shader with a kind of texture the first time it draws one, some milliseconds each, which the frame that shows the
// pair is then spared.
void Warm(MaterialPtr material, const TexturePtr& texture);
// Whether the frame being made draws such a pairing: what can wait, such as the next page to hand over, had better
// wait for the frame after it.
bool WarmsThisFrame();

// Of the last frame or screenshot drawn: a frame left as it was shows that one.
DrawStats LastFrameStats();
// The frames drawn so far, into the window or a texture, screenshots among them.
int64_t FramesDrawn();
// Of those, the ones the same as the frame before, which were not drawn again.
int64_t FramesLeftAsTheyWere();

}  // namespace Rendering

// Atlases and pictures, which the start-up reads before the rest of the engine is registered.
void RegisterPictureKinds();
void RegisterRenderComponents();

}  // namespace velmora

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/render/gpu/gpu_solid_state.h"
#include "engine/render/gpu_device.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"

namespace velmora {
namespace {

// How each kind of batch is drawn, in the order of SolidPass::Kind. The outline's hull culls its front faces, so that
// its inner side shows only around the thing's edge; the shadow's disc lies flat and culls nothing.
struct KindState {
  GLenum culled;  // 0: no face is culled.
  bool writesDepth;
  bool blends;  // Over what is behind it, by its own alpha.
};
constexpr KindState kKindStates[] = {
    {GL_BACK, true, false},
    {GL_FRONT, true, false},
    {0, false, true},
};

void SetVector(GLint place, Vec3 value) { glUniform3f(place, value.x, value.y, value.z); }

void SetColor(GLint place, Color value) { SetVector(place, {value.r, value.g, value.b}); }

Vec3 Direction(Vec3 v) { return glm::length(v) > 1e-6f ? glm::normalize(v) : Vec3(0, -1, 0); }

// The instanced programs' attributes: each vertex's, then each instance's from `instanceBase` on; `bind` binds the
// buffer that an attribute is taken from.
template <typename Bind>
void LayInstancedAttributes(size_t instanceBase, Bind&& bind) {
  const auto vertexPart = [&](Attribute attribute, int parts, GLenum type, size_t offset) {
    bind(attribute, false);
    LayVertexPart(attribute, parts, type, sizeof(SolidMesh::Vertex), offset);
  };
  vertexPart(kPosition, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, position));
  vertexPart(kNormal, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, normal));
  vertexPart(kRim, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, rim));
  vertexPart(kUv, 2, GL_FLOAT, offsetof(SolidMesh::Vertex, uv));
  vertexPart(kColor, 4, GL_UNSIGNED_BYTE, offsetof(SolidMesh::Vertex, color));
  const auto instancePart = [&](GLuint attribute, size_t offset) {
    bind(attribute, true);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(SolidPass::Instance),
                          reinterpret_cast<const void*>(instanceBase + offset));
    glVertexAttribDivisor(attribute, 1);
  };
  for (GLuint column = 0; column < 4; ++column) {
    instancePart(kModel + column, offsetof(SolidPass::Instance, model) + column * sizeof(Vec4));
  }
  instancePart(kTint, offsetof(SolidPass::Instance, tint));
  instancePart(kLook, offsetof(SolidPass::Instance, look));
  instancePart(kOutline, offsetof(SolidPass::Instance, outline));
}

// The software renderer makes a program's vertex work for each way that its attributes lie in buffers. While the
// vertex array's pointers change seldom it takes them together from one buffer for the vertices and one for the
// instances; once they have changed many times, as the instanced programs' do with every run they draw, from a buffer
// each, and that layout's first draw made its vertex work there: 50-75 ms, in a frame well into a level. This draws an
// instance of nothing so laid out with the bound program, in its state: it covers no pixel, its disc being of no size
// and its thing placed at no point.
void DrawApartUnseen(GLuint corners) {
  constexpr GLuint kAttributes = kOutline + 1;
  // Room for a disc's four corners, or an instance, in each.
  const std::vector<char> nothing(4 * sizeof(SolidMesh::Vertex));
  GLuint array = 0;
  GLuint buffers[kAttributes];
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  glGenBuffers(kAttributes, buffers);
  LayInstancedAttributes(0, [&](GLuint attribute, bool) {
    glBindBuffer(GL_ARRAY_BUFFER, buffers[attribute]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nothing.size()), nothing.data(), GL_STATIC_DRAW);
  });
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, corners);
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 1);
  glBindVertexArray(0);
  glDeleteBuffers(kAttributes, buffers);
  glDeleteVertexArrays(1, &array);
}

}  // namespace

void GpuDevice::BeginSolids(const DrawList::PixelBox* within) {
  BeginSolidDrawing(within != nullptr);
  if (within) Scissor(*within);
}

void GpuDevice::Release(SolidMesh& mesh) {
  const GLuint buffers[] = {mesh._vertexBuffer, mesh._indexBuffer};
  if (mesh._vertexBuffer) glDeleteBuffers(2, buffers);
  mesh._vertexBuffer = mesh._indexBuffer = 0;
  // Another mesh may come to lie where this one was.
  if (mesh._drawnTogether && IsOpen() && Instance()._solid) {
    SolidState& state = *Instance()._solid;
    state.meshes.clear();
    state.stillValid = false;
    state.lastMeshes.clear();
    state.lastInstances.clear();
  }
}

bool GpuDevice::Prepare(const SolidMesh& mesh) {
  if (!mesh.texture || Holds(*mesh.texture)) return false;
  Bind(*mesh.texture, true);
  return true;
}

void GpuDevice::Upload(SolidMesh& mesh) {
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  mesh._vertexBuffer = buffers[0];
  mesh._indexBuffer = buffers[1];
  glBindBuffer(GL_ARRAY_BUFFER, mesh._vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(SolidMesh::Vertex), mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh._indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint16_t), mesh.indices.data(), GL_STATIC_DRAW);
}

void GpuDevice::UploadInstances(const SolidPass& pass) {
  glBindBuffer(GL_ARRAY_BUFFER, _solid->instances);
  glBufferData(GL_ARRAY_BUFFER, pass.instances.size() * sizeof(SolidPass::Instance), pass.instances.data(),
               GL_STREAM_DRAW);
}

void GpuDevice::BeginInstanced(const SolidPass& pass) {
  SolidState& state = *_solid;
  glUseProgram(state.outlineProgram);
  glUniformMatrix4fv(state.outlineWorldToClip, 1, GL_FALSE, &pass.worldToClip[0].x);
  glUseProgram(state.shadowProgram);
  glUniformMatrix4fv(state.shadowWorldToClip, 1, GL_FALSE, &pass.worldToClip[0].x);
  glBindVertexArray(state.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, state.instances);
}

// One batch of an instanced program's: a mesh's outlines, or the shadows.
int GpuDevice::DrawBatch(const SolidPass& pass, const SolidPass::Batch& batch) {
  SolidState& state = *_solid;
  const bool shadow = batch.kind == SolidPass::Kind::Shadow;
  if (!shadow && !batch.mesh) return 0;
  if (batch.mesh && batch.mesh->indices.empty()) return 0;
  if (batch.mesh && !batch.mesh->_vertexBuffer) Upload(const_cast<SolidMesh&>(*batch.mesh));

  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadow ? state.discIndices : batch.mesh->_indexBuffer);
  const GLuint vertices = shadow ? state.discVertices : batch.mesh->_vertexBuffer;
  LayInstancedAttributes(static_cast<size_t>(batch.first) * sizeof(SolidPass::Instance), [&](GLuint, bool instance) {
    glBindBuffer(GL_ARRAY_BUFFER, instance ? state.instances : vertices);
  });

  const KindState& drawn = kKindStates[static_cast<size_t>(batch.kind)];
  PlaceShapesForTarget();
  glUseProgram(shadow ? state.shadowProgram : state.outlineProgram);
  if (drawn.culled) {
    glCullFace(drawn.culled);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glDepthMask(drawn.writesDepth ? GL_TRUE : GL_FALSE);
  if (drawn.blends) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (!state.laidOutApart[shadow]) {
    state.laidOutApart[shadow] = true;
    DrawApartUnseen(state.discIndices);
    glBindVertexArray(state.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, state.instances);
  }
  const GLsizei corners = shadow ? 6 : static_cast<GLsizei>(batch.mesh->indices.size());
  glDrawElementsInstanced(GL_TRIANGLES, corners, GL_UNSIGNED_SHORT, nullptr, batch.count);
  if (!drawn.culled) glEnable(GL_CULL_FACE);
  return 1;
}

void GpuDevice::LightPass(const SolidPass& pass, const SolidLighting& light) {
  SolidState& state = *_solid;
  const GLuint lightPrograms[] = {state.slotsProgram, state.plainSlotsProgram, state.outlineProgram,
                                  state.shadowProgram};
  const Vec3 key = Direction(light.keyDirection);
  // Halfway between the key light and a viewer above, towards the front, for the sheen.
  const Vec3 halfway = glm::normalize(-key + Vec3(0, 1, -0.35f));
  for (int i = 0; i < 4; ++i) {
    const SolidState::LightPlaces& places = state.light[i];
    glUseProgram(lightPrograms[i]);
    SetVector(places.keyDirection, key);
    SetVector(places.halfway, halfway);
    SetColor(places.keyColor, light.keyColor);
    SetVector(places.fillDirection, Direction(light.fillDirection));
    SetColor(places.fillColor, light.fillColor);
    const Color sky = light.skyColor, ground = light.groundColor;
    SetVector(places.aroundMean, Vec3(sky.r + ground.r, sky.g + ground.g, sky.b + ground.b) * 0.5f);
    SetVector(places.aroundHalf, Vec3(sky.r - ground.r, sky.g - ground.g, sky.b - ground.b) * 0.5f);
    glUniform4f(places.contact, light.floorHeight, std::max(light.contactHeight, 1e-3f), light.contactDarkness,
                light.shadowDarkness);
  }
  // Handed over before any lit thing is drawn: an upload of this size makes the driver's command thread catch up
  // first, and the commands it has not yet taken then run on this thread.
  UploadInstances(pass);
}

int GpuDevice::Draw(const SolidPass& pass) {
  if (pass.batches.empty()) return 0;
  _drewSinceFrameEnd = true;
  if (!_solid) MakeSolidState();
  SolidState& state = *_solid;
  if (!state.slotsProgram) {
    DrawWaiting();
    return 0;
  }
  CopyStillDepth();
  TouchDepth();

  static const SolidLighting plain;
  const SolidLighting& light = pass.lighting ? *pass.lighting : plain;
  const auto lit = std::ranges::find_if(
      pass.batches, [](const SolidPass::Batch& batch) { return batch.kind == SolidPass::Kind::Lit && !batch.mesh; });
  state.marksDrawnOver = false;
  if (lit != pass.batches.end()) RankTies(std::span(pass.instances).subspan(lit->first, lit->count));
  _litNow = _litNow || lit != pass.batches.end();
  // Within a box of a frame drawn in part, a pass that is the one the frame before drew is drawn afresh, and what is
  // kept stays as it was for the frames drawn whole; one whose things moved shows the picture kept of those that
  // stand still, as it stands, and draws the rest over it, or asks for the frame to be drawn whole.
  const std::optional<DrawList::PixelBox> within = _within;
  if (lit != pass.batches.end() && within && _partUse == PartUse::Unweighed) {
    _partUse = _thingsMoved ? WeighStillInPart(pass, *lit, light) : PartUse::Afresh;
    if (_partUse == PartUse::Kept) FrameNotes::Note("lit things shown from the kept picture within the boxes");
    if (_partUse == PartUse::Mended) FrameNotes::Note("lit things shown from the kept picture mended within the boxes");
  }
  if (lit != pass.batches.end() && within && _partUse == PartUse::Whole) {
    _wholeFrameWanted = true;
    DrawWaiting();
    return 0;
  }
  const bool keptWithin =
      lit != pass.batches.end() && within && (_partUse == PartUse::Kept || _partUse == PartUse::Mended);
  if (!keptWithin) TakeStillAheadBack();
  if (lit != pass.batches.end() && !within) {
    _wipedBeneathPass = _wiped ? std::optional<Color>(_wiped->color) : std::nullopt;
  }
  const StillUse use = lit != pass.batches.end() && !within ? WeighStill(pass, *lit, light)
                       : keptWithin                         ? StillUse::Kept
                                                            : StillUse::Drawn;
  if (lit != pass.batches.end() && !within) {
    _showedThingsFromKept = use == StillUse::Kept;
    FrameNotes::Note("lit things {}", use == StillUse::Kept     ? "shown from the kept picture"
                                      : use == StillUse::Remade ? "kept anew"
                                      : use == StillUse::Mended ? "shown from the kept picture mended"
                                                                : "drawn whole");
  }
  // Ready before the frame that first keeps a picture, which has enough to do.
  if (!_target && KeepsStillOnTarget()) MakeStillBuffers(TargetSize());
  // The lists that wait are in the kept picture if it serves as it stands; otherwise they are drawn first, but for a
  // picture kept anew in the window over all that was drawn there, which draws them into itself.
  const bool remadeOverAll = use == StillUse::Remade && !_target && _waitingFromStart;
  const bool beneathLeftOut = (use == StillUse::Kept || use == StillUse::Mended || remadeOverAll) && !_waiting.empty();
  // A mended picture draws them again where it changed.
  std::vector<DrawList> beneath;
  if (beneathLeftOut) {
    if (use == StillUse::Mended || _partUse == PartUse::Mended) beneath = std::move(_waiting);
    DropWaiting();
  } else {
    DrawWaiting();
  }

  // Textures are made ready before the first call, as the flat pass does.
  for (const SolidPass::Batch& batch : pass.batches) {
    if (batch.mesh && batch.mesh->texture) Bind(*batch.mesh->texture, true);
  }

  LightPass(pass, light);

  BeginSolids(within ? &*within : nullptr);

  int calls = 0;
  if (keptWithin && _partUse == PartUse::Mended) {
    // Mended once, over all that lay beneath the things as the frame's first box wiped and drew it, and shown from
    // then on, in this box and the rest, as a picture that serves as it stands.
    _partUse = PartUse::Kept;
    _mendedInPart = true;
    const std::optional<Wiped> wiped = std::exchange(_wiped, Wiped{*_wipedBeneathPass, {}, {}});
    GatherSlots(pass, *lit);
    calls += MendInStill(pass, *lit, beneath);
    _wiped = wiped;
    _within = within;
    BeginSolids(&*within);
  }
  if (lit != pass.batches.end() && within && !keptWithin) {
    GatherSlots(pass, *lit);
    calls += DrawSlots(pass.worldToClip, std::span(pass.instances).subspan(lit->first, lit->count));
  } else if (lit != pass.batches.end()) {
    calls += DrawLit(pass, *lit, use, beneath, beneathLeftOut);
  }
  _wiped.reset();

  // Of the shadows, those that the kept picture does not hold, in their order.
  const auto shadowRuns = [&](const SolidPass::Batch& batch) {
    if (within && !keptWithin)
      return batch.count > 0 ? std::vector<std::pair<int, int>>{{0, batch.count}} : std::vector<std::pair<int, int>>{};
    std::vector<std::pair<int, int>> runs = Runs(state.shadowsOver, 0, std::min(state.shadowsShown, batch.count), true);
    if (batch.count > state.shadowsShown) runs.emplace_back(state.shadowsShown, batch.count - state.shadowsShown);
    return runs;
  };
  const bool marks = state.marksDrawnOver;
  const auto drawnAfter = [&](const SolidPass::Batch& batch) {
    return batch.kind == SolidPass::Kind::Shadow ? marks || !shadowRuns(batch).empty() : batch.mesh != nullptr;
  };
  if (std::ranges::any_of(pass.batches, drawnAfter)) {
    CopyStillDepth(true, &state.depthNeed);
    glEnable(GL_CULL_FACE);
    if (within) BeginSolids(&*within);
  }
  BeginInstanced(pass);
  for (const SolidPass::Batch& batch : pass.batches) {
    if (!drawnAfter(batch)) continue;
    if (batch.kind != SolidPass::Kind::Shadow) {
      if (marks) MarkDrawnOver();
      calls += DrawBatch(pass, batch);
      continue;
    }
    if (!marks) {
      for (const auto& [first, run] : shadowRuns(batch)) {
        calls += DrawBatch(pass, {batch.mesh, batch.kind, batch.first + first, run});
      }
      continue;
    }
    // Every shadow in its order: those that the picture holds only where something was drawn over it.
    const auto over = [&](int index) { return index >= state.shadowsShown || Over(state.shadowsOver, index); };
    for (int first = 0, next = 0; first < batch.count; first = next) {
      while (next < batch.count && over(next) == over(first)) ++next;
      // Those that the picture holds within what was marked, which is within the box drawn.
      const DrawList::PixelBox* cut = over(first) ? (within ? &*within : nullptr) : &state.marked;
      cut ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
      if (cut) Scissor(*cut);
      DrawOnlyWhereDrawnOver(!over(first));
      calls += DrawBatch(pass, {batch.mesh, batch.kind, batch.first + first, next - first});
    }
  }
  if (marks) {
    Scissor(state.marked);
    WipeDrawnOver();
    state.marksDrawnOver = false;
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
  PlaceShapesFromBottom();
  // The pass's vertex work goes to the driver's command thread now, rather than with the next upload that makes it
  // catch up.
  glFlush();
  return calls;
}

}  // namespace velmora

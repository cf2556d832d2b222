/*
 * Runs a Dear ImGui context inside the engine's render passes and draws its output through
 * SDL_RenderGeometryRaw. installPass hooks draw into the frame; the first visible draw creates the
 * context, and each one then builds the window, runs the panels and renders the result.
 * handleEvent feeds input to the same context and tells the caller whether to keep the event from
 * the game. The window must be attached before the first visible draw, because the SDL2 backend is
 * set up only when the context is created.
 */
#include "engine/render/DebugOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"

namespace dl {

namespace {
// ImGui's font atlas as a texture of this renderer.
SDL_Texture* fontTexture(SDL_Renderer* r) {
  return Engine::current().system<TextureCache>().get(r, "imgui:font", [](SDL_Renderer* rr) -> SDL_Texture* {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    SDL_Texture* t = SDL_CreateTexture(rr, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
      log::warn("Debug overlay: cannot make the font texture: {}", SDL_GetError());
      return nullptr;
    }
    // The pitch is in bytes: four per RGBA pixel.
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  });
}

// Our renderer backend: ImGui's triangle lists straight into SDL_RenderGeometryRaw.
void renderDrawData(ImDrawData* data, SDL_Renderer* r) {
  if (!data || !r) return;
  SDL_Rect oldClip;
  // The flag is saved beside the rectangle because a disabled clip has to be restored with
  // nullptr, not with a rectangle.
  SDL_bool hadClip = SDL_RenderIsClipEnabled(r);
  SDL_RenderGetClipRect(r, &oldClip);
  ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, so it must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ImGui gives the clip as two corners, SDL wants a corner and a size: with the origin at 0,
      // corners (12, 12) and (372, 232) become 12, 12, 360 x 220.
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x - origin.x), static_cast<int>(cmd.ClipRect.y - origin.y),
                    static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(r, &clip);
      // The command's indices count from its VtxOffset, so the vertex pointer moves up by it and
      // the vertex count passed below shrinks by the same amount.
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      // Position, colour and texture coordinates are interleaved in ImDrawVert, so all three
      // streams use its size as their stride.
      SDL_RenderGeometryRaw(r, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
                            sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                            idx + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(r, hadClip ? &oldClip : nullptr);
}
}  // namespace

DebugOverlay::~DebugOverlay() { shutdown(); }

// The pass goes first, so no later frame can call draw and start ImGui again. The backend keeps
// its state in the current context and must therefore end before that context is destroyed. A
// second call finds nothing left to do.
void DebugOverlay::shutdown() {
  removePass();
  if (ctx_) {
    ImGui::SetCurrentContext(ctx_);
    if (platform_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(ctx_);
    ctx_ = nullptr;
    platform_ = false;
  }
  window_ = nullptr;
}

void DebugOverlay::attach(SDL_Window* window) { window_ = window; }

// Called on every visible draw; does its work only while there is no context. Without a window
// ImGui still runs and draws, but gets no platform input.
void DebugOverlay::start() {
  if (ctx_) return;
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  ImGui::StyleColorsDark();
  if (window_) platform_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
}

bool DebugOverlay::handleEvent(const SDL_Event& e) {
  // F1 works even while the overlay is hidden or ImGui has not started. Key repeats are skipped,
  // so holding the key toggles once.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
    toggle();
    return true;
  }
  // The context is still missing between the first toggle and the first draw; events in that gap
  // go to the game.
  if (!visible_ || !ctx_) return false;
  ImGui::SetCurrentContext(ctx_);
  if (platform_) ImGui_ImplSDL2_ProcessEvent(&e);
  // ImGui updates the capture flags in NewFrame, so the answer reflects the last frame drawn.
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

int DebugOverlay::addPanel(std::function<void()> panel) {
  // Ids start at 1 and are not reused after a panel is removed.
  int id = ++nextPanel_;
  panels_.emplace_back(id, std::move(panel));
  return id;
}

void DebugOverlay::removePanel(int id) {
  std::erase_if(panels_, [id](const auto& p) { return p.first == id; });
}

void DebugOverlay::draw(Painter& p) {
  if (!visible_) return;
  SDL_Renderer* r = p.sdl();
  if (!r) return;
  start();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  SDL_Texture* font = fontTexture(r);
  io.Fonts->SetTexID(static_cast<ImTextureID>(font));
  if (platform_) ImGui_ImplSDL2_NewFrame();
  // Set after the backend's NewFrame, which fills in size, scale and time from the window; the
  // painter's target size and the engine's time must win.
  io.DisplaySize = ImVec2(static_cast<float>(p.width()), static_cast<float>(p.height()));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  Engine* eng = Engine::currentOrNull();
  float dt = eng ? eng->time().unscaledDeltaTime : 0.0f;
  // ImGui needs a positive time step, so a missing engine or a zero step counts as a 60th of a
  // second.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;

  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  // On a target 300 pixels wide the window gets 276, leaving 12 at each side.
  ImGui::SetNextWindowSize(ImVec2(std::min(360.0f, p.width() - 24.0f), 220), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Debug")) {
    auto panels = panels_;  // a panel may add or remove panels
    // A panel removed by an earlier one still runs this frame, because the copy holds it.
    for (auto& [id, fn] : panels)
      if (fn) fn();
  }
  // End must be called even when Begin returns false for a collapsed window.
  ImGui::End();
  ImGui::Render();
  renderDrawData(ImGui::GetDrawData(), r);
  ++framesDrawn_;
}

void DebugOverlay::installPass() {
  // A non-zero passId_ means the pass is in place, so a repeated call does not draw the overlay
  // twice. The pass captures this and must be removed before the overlay dies, which shutdown
  // does.
  if (passId_) return;
  passId_ = Engine::current().system<RenderPasses>().add(kPassOrder, [this](Painter& p) { draw(p); });
}

void DebugOverlay::removePass() {
  if (!passId_) return;
  Engine::current().system<RenderPasses>().remove(passId_);
  passId_ = 0;
}

}  // namespace dl

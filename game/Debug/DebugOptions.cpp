/*
 * Components for debugging inside the running game: they switch scene parts on staging, keep
 * recent log lines, re-fetch configuration for beta testers, offer a panel of cheats and fill in
 * the version label. The log viewer and the options panel add a draw callback to the render
 * module's overlay in onCreate, keep the id it returns, and take the panel away in onDestroy. The
 * environment flags are shared variables: the options panel writes them, while the components here
 * read them in onCreate, so a switch does not redo set-up that has already run.
 */
#include "game/Debug/DebugOptions.h"
#include "game/Debug/ServicesDebug.h"
#include "game/Debug/StoreDebug.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/render/RenderModule.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/RemoteConfigHandler.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

namespace {
// Null when the engine has no render module, so each caller tests the result before adding or
// removing a panel.
DebugOverlay* overlayOf(const Component& c) {
  auto* r = c.engine().module<RenderModule>();
  return r ? &r->debugOverlay() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ staging menu

void StagingMainMenuSetup::onCreate() {
  // With the flag missing or false, the scene stays as it was loaded.
  if (!isStaging || !isStaging->value) return;
  for (auto& e : thingsToTurnOff)
    if (e.get()) e->setActive(false);
  // Runs after the turning off, so an entity in both lists ends up active.
  for (auto& e : thingsToTurnOn)
    if (e.get()) e->setActive(true);
  for (auto& c : componentsToTurnOff)
    if (c.get()) c->setEnabled(false);
}

// ------------------------------------------------------------------ log viewer

void LogViewer::onCreate() {
  // One viewer for the whole run, kept across scene loads; the menu's copy met again goes.
  for (LogViewer* other : engine().findComponents<LogViewer>(true))
    if (other != this && other->listener_) {
      // A non-zero listener_ marks the viewer that is already running. This copy leaves before
      // taking a listener or a panel, so its onDestroy has nothing to undo.
      entity().destroy();
      return;
    }
  engine().keepAcrossLoads(entity());
  // Both callbacks hold a handle instead of this, so a call that comes after the viewer is gone
  // finds null and does nothing.
  Handle<LogViewer> self(this);
  listener_ = log::addListener([self](log::Level level, std::string_view text) {
    LogViewer* v = self.get();
    if (!v) return;
    v->lines_.push_back({level, std::string(text)});
    // Drops the oldest line once there are more than kKeep, so memory stays bounded in a long run.
    if (v->lines_.size() > kKeep) v->lines_.pop_front();
  });
  if (DebugOverlay* o = overlayOf(*this)) panel_ = o->addPanel([self] {
      if (LogViewer* v = self.get()) v->draw();
    });
}

void LogViewer::onDestroy() {
  // An id of 0 means not registered; clearing each id afterwards makes a second call harmless.
  if (listener_) log::removeListener(listener_);
  listener_ = 0;
  if (panel_)
    if (DebugOverlay* o = overlayOf(*this)) o->removePanel(panel_);
  panel_ = 0;
}

void LogViewer::draw() {
  if (!ImGui::CollapsingHeader("Log")) return;
  ImGui::Checkbox("information", &showInfo_);
  ImGui::SameLine();
  if (ImGui::SmallButton("Clear")) lines_.clear();
  ImGui::BeginChild("log lines", ImVec2(0, 180), true, ImGuiWindowFlags_HorizontalScrollbar);
  for (const Line& l : lines_) {
    // Hidden lines stay in the list, so ticking the box brings them back. They also count towards
    // kKeep and can push out older warnings.
    if (l.level == log::Level::Info && !showInfo_) continue;
    ImVec4 colour = l.level == log::Level::Error     ? ImVec4(1, 0.4f, 0.4f, 1)
                    : l.level == log::Level::Warning ? ImVec4(1, 0.85f, 0.3f, 1)
                                                     : ImVec4(0.8f, 0.85f, 0.9f, 1);
    // The text goes through "%s" because a logged percent sign would otherwise be read as a
    // format.
    ImGui::TextColored(colour, "%s", l.text.c_str());
  }
  // Follows new lines only when the view is already at the bottom; a reader who has scrolled up
  // keeps their place.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

void ReporterActiveHandler::onCreate() {
  // A missing isDev counts as not being in development, so the entity goes then too.
  if (isDev && isDev->value) return;
  log::info("Removed reporter as we are in staging");
  entity().destroy();
}

// ------------------------------------------------------------------ beta tester

void BetaTester::onCreate() {
  GameConfigHandler* h = GameConfigHandler::instanceIn(engine());
  if (!h || !h->GetConfig()) return;
  // The first update below does not wait for a toggle; this subscription repeats it on each later
  // change.
  if (isBetaTester) toggled_ = isBetaTester->OnValueChangedCallbacks.add([this] { UpdateRemoteConfigs(); }, this);
  UpdateRemoteConfigs();
}

// The subscribed callbacks capture a bare this, so both must be released before the component
// goes.
void BetaTester::onDestroy() {
  toggled_.reset();
  fetched_.reset();
}

void BetaTester::UpdateRemoteConfigs() {
  GameConfigHandler* h = GameConfigHandler::instanceIn(engine());
  IConfigHandler* src = h ? h->GetConfig() : nullptr;
  if (!src) return;
  src->UpdateConfig();
  // Once: a toggle must not stack another subscription on the list.
  if (!fetched_.active()) fetched_ = h->OnFetchedInfo.add([this] { FetchedConfig(); }, this);
}

// Looks the handler and its source up again instead of keeping pointers from the time of the
// request, as either may be absent by now.
void BetaTester::FetchedConfig() {
  GameConfigHandler* h = GameConfigHandler::instanceIn(engine());
  IConfigHandler* src = h ? h->GetConfig() : nullptr;
  if (!src) return;
  std::string text = "Env: " + src->GetRemoteSettings("EnviromentName", "Nothing");
  if (Label* l = enviromentText.get()) l->SetText(text);
}

// ------------------------------------------------------------------ debug panel

bool DebugOptionsController::reachable() const { return (isDev && isDev->value) || (isStaging && isStaging->value); }

void DebugOptionsController::onCreate() {
  // Decided once, at creation: changing the flags later neither adds nor removes the panel.
  if (!reachable()) return;
  Handle<DebugOptionsController> self(this);
  if (DebugOverlay* o = overlayOf(*this)) panel_ = o->addPanel([self] {
      if (DebugOptionsController* d = self.get()) d->draw();
    });
}

void DebugOptionsController::onDestroy() {
  if (panel_)
    if (DebugOverlay* o = overlayOf(*this)) o->removePanel(panel_);
  panel_ = 0;
}

void DebugOptionsController::toast(const std::string& text) {
  // Passed as an argument, not as the format, so braces in the text are printed as they are.
  log::info("{}", text);
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) t->Instantiate(text, ToastPopUpSpawner::eToastType::GREEN);
}

void DebugOptionsController::UnlockAllLevels() {
  // The flag is set before the creatures update their unlock state, so that update can see the new
  // value.
  if (unlockAllLevels) unlockAllLevels->SetValue(true);
  if (creatureHolder) creatureHolder->UpdateUnlockState();
  toast("Unlocked all levels!");
}

void DebugOptionsController::GetFreeEverything() {
  if (playerInfo) playerInfo->AddExp(10000);
  if (coinManager) coinManager->AddCoins(100);
  toast("Got free everything!");
}

void DebugOptionsController::Get1000XP() {
  if (playerInfo) playerInfo->AddExp(1000);
  toast("Got 1000 XP!");
}

void DebugOptionsController::ClearData() {
  prefs(Engine::current()).eraseAll();
  toast("Cleared all data!");
}

void DebugOptionsController::SwitchEnvironment(const std::string& name) {
  // Each flag is compared with the name, so at most one ends up true: "staging" gives false, true,
  // false. Any name outside the three clears them all. The flags are written before the fetch
  // below starts.
  if (isDev) isDev->SetValue(name == "dev");
  if (isStaging) isStaging->SetValue(name == "staging");
  if (isRelease) isRelease->SetValue(name == "release");
  if (RemoteConfigHandler* r = RemoteConfigHandler::instanceIn(engine())) {
    // A fetch already running would answer for the old environment: the next one asks the new one.
    if (!r->isFetching) r->FetchConfig();
    else log::warn("A fetch is running; switch again once it has finished");
  }
  toast("Environment: " + name);
}

void DebugOptionsController::draw() {
  if (!ImGui::CollapsingHeader("Debug options", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (RemoteConfigHandler* r = RemoteConfigHandler::instanceIn(engine())) {
    // Both tables are indexed by the enum's number, so their order must match the enums. Origin 1
    // with status 2 prints "cached, success"; a number outside a table prints "?".
    const char* origin[] = {"default", "cached", "remote"};
    const char* status[] = {"none", "failed", "success", "pending"};
    int o = static_cast<int>(r->response.origin), s = static_cast<int>(r->response.status);
    ImGui::Text("Configuration: %s (%s, %s)%s", r->enviroment.c_str(), o >= 0 && o < 3 ? origin[o] : "?",
                s >= 0 && s < 4 ? status[s] : "?", r->isFetching ? ", fetching" : "");
    if (ImGui::SmallButton("Re-fetch")) r->UpdateConfig();
  }
  if (BetaTester* beta = engine().findComponent<BetaTester>(); beta && beta->isBetaTester) {
    // ImGui edits this local bool, while the variable holds a number. Writing back through
    // SetValue, and only on a change, lets the subscription in BetaTester react.
    bool on = beta->isBetaTester->value != 0;
    if (ImGui::Checkbox("Beta tester (re-fetch on change)", &on)) beta->isBetaTester->SetValue(on ? 1 : 0);
    if (Label* l = beta->enviromentText.get()) {
      ImGui::SameLine();
      ImGui::TextUnformatted(l->text.c_str());
    }
  }
  ImGui::TextUnformatted("Environment:");
  for (const char* env : {"dev", "staging", "release"}) {
    ImGui::SameLine();
    // The button's label is also the name passed on, so it must match the strings
    // SwitchEnvironment compares.
    if (ImGui::SmallButton(env)) SwitchEnvironment(env);
  }
  if (ImGui::Button("Unlock all worlds")) UnlockAllLevels();
  ImGui::SameLine();
  if (ImGui::Button("+1000 XP")) Get1000XP();
  ImGui::SameLine();
  if (ImGui::Button("Free everything")) GetFreeEverything();
  if (ImGui::Button("Wipe all data")) ClearData();
  drawStoreDebugOptions(engine());
  drawServicesDebugOptions(engine());
}

// ------------------------------------------------------------------ version label

std::string VersionNumberText::ApplicationVersion() {
  std::string v = textResources(Engine::current()).exists("Version") ? textResources(Engine::current()).load("Version").value_or("") : "";
  // Only the first line counts: "1.4\r\nnotes" becomes "1.4". A missing resource, or an empty
  // first line, gives "0", so the label reads "V0".
  auto nl = v.find_first_of("\r\n");
  if (nl != std::string::npos) v.erase(nl);
  return v.empty() ? "0" : v;
}

void VersionNumberText::onCreate() {
  // A label set in the scene wins; otherwise one on the same entity is used, and with neither
  // nothing is written.
  if (!text.get()) text.reset(getComponent<Label>());
  if (Label* l = text.get()) l->SetText("V" + ApplicationVersion());
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(StagingMainMenuSetup, Component) {
  // The registry knows members by these strings, which are spelled apart from the C++ names:
  // renaming a member does not rename its entry.
  t.field("isStaging", &StagingMainMenuSetup::isStaging);
  t.field("thingsToTurnOff", &StagingMainMenuSetup::thingsToTurnOff);
  t.field("componentsToTurnOff", &StagingMainMenuSetup::componentsToTurnOff);
  t.field("thingsToTurnOn", &StagingMainMenuSetup::thingsToTurnOn);
}
// Registers no fields, so the viewer's lines and ids stay out of the registry.
DL_REGISTER_TYPE(LogViewer, Component) {}
DL_REGISTER_TYPE(ReporterActiveHandler, Component) { t.field("isDev", &ReporterActiveHandler::isDev); }
DL_REGISTER_TYPE(BetaTester, Component) {
  t.field("isBetaTester", &BetaTester::isBetaTester);
  t.field("enviromentText", &BetaTester::enviromentText);
  t.method("UpdateRemoteConfigs", &BetaTester::UpdateRemoteConfigs);
}
DL_REGISTER_TYPE(DebugOptionsController, Component) {
  t.field("creatureHolder", &DebugOptionsController::creatureHolder);
  t.field("playerInfo", &DebugOptionsController::playerInfo);
  t.field("coinManager", &DebugOptionsController::coinManager);
  t.field("boosterInfos", &DebugOptionsController::boosterInfos);
  t.field("unlockAllLevels", &DebugOptionsController::unlockAllLevels);
  t.field("isStaging", &DebugOptionsController::isStaging);
  t.field("isDev", &DebugOptionsController::isDev);
  t.field("isRelease", &DebugOptionsController::isRelease);
  t.method("UnlockAllLevels", &DebugOptionsController::UnlockAllLevels);
  t.method("GetFreeEverything", &DebugOptionsController::GetFreeEverything);
  t.method("Get1000XP", &DebugOptionsController::Get1000XP);
  t.method("ClearData", &DebugOptionsController::ClearData);
  t.method("SwitchEnvironment", &DebugOptionsController::SwitchEnvironment);
}
DL_REGISTER_TYPE(VersionNumberText, Component) { t.field("text", &VersionNumberText::text); }

}  // namespace dl

/*
 * Gives tests a component that writes what it hears into one process-wide list, and helpers that
 * fill an engine from JSON text. The registration at the end exposes the probe's fields and
 * methods by name, so a binding in scene data can call Note or a variant of it, and the test then
 * reads probeLog. That list is shared by every probe and is not emptied here, so a test that
 * compares the whole log must clear it first.
 */
#include "tests/game/values/ValuesTestSupport.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"

namespace dl::test {

std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

void ValuesTestProbe::Note() { probeLog().push_back(label); }
void ValuesTestProbe::NoteText(const std::string& s) { probeLog().push_back(label + ":" + s); }
void ValuesTestProbe::NoteBool(bool b) { probeLog().push_back(label + ":" + (b ? "true" : "false")); }
void ValuesTestProbe::NoteAny(const std::any& obj) {
  // The match is on the exact stored type: a float or a const char* payload logs as "other".
  std::string kind = !obj.has_value() ? "null"
                     : obj.type() == typeid(int) ? "int"
                     : obj.type() == typeid(std::string) ? "text"
                                                         : "other";
  probeLog().push_back(label + ":" + kind);
}

std::string Prefixed::apply(const std::string& other) const {
  std::string out;
  out.reserve(other.size());
  for (char c : other) {
    if (c == '$') out += prefix;
    else out += c;
  }
  return out;
}

void ValuesTestProbe::ActivateTarget() {
  if (Entity* e = target.get()) e->setActive(true);
}
void ValuesTestProbe::DeactivateSelf() { entity().setActive(false); }

Prefixed prefixed(const std::string& text) {
  Prefixed p;
  // The prefix is still empty here, so apply only drops the marks: "$Coin" becomes "Coin".
  p.text = p.apply(text);
  return p;
}

void loadAssets(Engine& engine, const std::string& text) {
  int errors = engine.system<AssetDatabase>().loadDocument("test_assets.json", text);
  // A fatal assertion leaves only this helper; the calling test is marked failed but runs on.
  ASSERT_EQ(errors, 0) << text;
}

std::vector<std::string> buildScene(Engine& engine, Scene& scene, const std::string& text) {
  std::vector<std::string> errors;
  engine.system<SceneLoader>().buildFromText("test_scene.json", text, scene, &errors);
  // Roots are placed even when the build reported errors, so callers must look at the returned
  // list.
  for (Entity* root : scene.roots()) engine.place(*root);
  return errors;
}

DL_REGISTER_TYPE(ValuesTestProbe, Component) {
  t.field("label", &ValuesTestProbe::label);
  t.field("target", &ValuesTestProbe::target);
  t.method("ActivateTarget", &ValuesTestProbe::ActivateTarget);
  t.method("DeactivateSelf", &ValuesTestProbe::DeactivateSelf);
  t.method("Note", &ValuesTestProbe::Note);
  t.method("NoteText", &ValuesTestProbe::NoteText);
  t.method("NoteBool", &ValuesTestProbe::NoteBool);
  t.method("NoteAny", &ValuesTestProbe::NoteAny);
}

}  // namespace dl::test

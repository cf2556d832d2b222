/*
 * Supplies the sample types and the fixture on which data-layer tests run. A test passes JSON to
 * the fixture's build, which fills a scene through the engine's loader, and then looks up the
 * resulting components. Gadget's operations append a line of text to one shared list, so both the
 * argument and the order of event calls can be checked afterwards. SetUp empties the asset
 * database and loads three known assets before each test, and TearDown empties it again.
 */
#pragma once
// Types registered for the data-layer tests: a component with a field of every supported kind and a
// bindable operation for every argument kind, and two small assets.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/SceneLoader.h"

namespace dltest {

// TakeMood records the number and not the name, so Angry is heard as "mood:1".
enum class Mood { Calm, Angry, Sleepy };

struct Point {
  int x = 0;
  std::string label;
  static std::vector<dl::RecordField<Point>> fields();
};

class TestValue : public dl::Asset {
 public:
  float value = 0;
  TestValue* next = nullptr;
  std::vector<TestValue*> list;
  dl::BoundEvent<float> onChanged;
  int loadedCalls = 0;
  // Stays -1 when there is no next asset. If next was linked but not yet filled in, this would
  // hold that asset's default 0 instead of its loaded value.
  float nextValueWhenLoaded = -1;  // what onLoaded saw through `next`
  void onLoaded() override {
    ++loadedCalls;
    if (next) nextValueWhenLoaded = next->value;
  }
  // The value is stored before the event fires, so a listener that reads it back sees the new one.
  // Setting an equal value fires the event too.
  void SetValue(float v) {
    value = v;
    onChanged.invoke(v);
  }
};

class OtherAsset : public dl::Asset {
 public:
  int n = 0;
};

class Gadget : public dl::Component {
 public:
  // fields
  bool flag = false;
  int count = 0;
  int limited = 5;             // documented range 0..100
  std::vector<int> limitedList;  // each element 0..100
  int64_t big = 0;
  uint8_t small = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Mood mood = Mood::Calm;
  dl::Vec2 v2;
  dl::Vec3 v3;
  dl::Quat q;
  dl::Color color;
  TestValue* asset = nullptr;
  dl::Handle<dl::Entity> target;
  dl::Handle<Gadget> peer;
  dl::TemplateRef prefab;
  std::vector<int> numbers;
  std::vector<dl::Handle<dl::Entity>> targets;
  Point point;
  std::vector<Point> points;
  dl::BoundEvent<> onPing;
  dl::BoundEvent<bool> onBool;
  dl::BoundEvent<int> onInt;
  dl::BoundEvent<float> onFloat;
  dl::BoundEvent<std::string> onString;
  dl::BoundEvent<dl::Vec3> onVec;
  dl::BoundEvent<Mood> onMood;
  dl::BoundEvent<TestValue*> onAsset;
  dl::BoundEvent<dl::Entity*> onEntity;
  dl::BoundEvent<Gadget*> onGadget;
  dl::BoundEvent<std::any> onObject;

  // what the bindable operations heard, and what onCreate saw
  std::vector<std::string> heard;
  // Copied from count in onCreate: a loaded number here means the fields were set before creation,
  // 0 means they were not, and -1 means onCreate has not run.
  int countAtCreate = -1;
  // Being static, it carries over from test to test within a process, so compare it with a reading
  // taken beforehand.
  static inline int creations = 0;  // every onCreate of every Gadget

  void Ping() { heard.push_back("ping"); }
  // The std::string is needed because two character pointers cannot be joined with +.
  void TakeBool(bool v) { heard.push_back(std::string("bool:") + (v ? "true" : "false")); }
  void TakeInt(int v) { heard.push_back("int:" + std::to_string(v)); }
  void TakeFloat(float v) { heard.push_back("float:" + fmt(v)); }
  void TakeString(const std::string& v) { heard.push_back("string:" + v); }
  void TakeVec(dl::Vec3 v) { heard.push_back("vec:" + fmt(v.x) + "," + fmt(v.y) + "," + fmt(v.z)); }
  void TakeMood(Mood m) { heard.push_back("mood:" + std::to_string(static_cast<int>(m))); }
  // A null argument is recorded as "asset:null", so a call with nothing is told apart from no
  // call.
  void TakeAsset(TestValue* a) { heard.push_back("asset:" + (a ? a->name() : std::string("null"))); }
  void TakeEntity(dl::Entity* e) { heard.push_back("entity:" + (e ? e->path() : std::string("null"))); }
  void TakeGadget(Gadget* g) { heard.push_back("gadget:" + (g ? g->entity().path() : std::string("null"))); }
  void TakeObject(std::any o);

 protected:
  void onCreate() override {
    countAtCreate = count;
    ++creations;
  }

 private:
  static std::string fmt(float v);
};

// Fixture: a fresh asset database with a few assets, a loader without a content folder, an engine.
class DataTest : public ::testing::Test {
 protected:
  dl::Engine engine;
  // Its initialiser uses engine, so it must stay declared after it.
  dl::Scene& scene = engine.createScene("Test");
  std::vector<std::string> errors;

  // A failed assertion here skips the test body, but TearDown still runs and turns logging back
  // on.
  void SetUp() override {
    dl::log::setQuiet(true);
    engine.system<dl::AssetDatabase>().clear();
    engine.system<dl::SceneLoader>().setContentRoot("/nonexistent-dashline-content");
    engine.system<dl::SceneLoader>().setLayerNames({"Default", "Wall", "Player"});
    // Two assets of one type and one of another let a test try both a fitting and a mismatched
    // reference.
    ASSERT_EQ(engine.system<dl::AssetDatabase>().loadDocument("assets/test.json", R"([
      {"type": "TestValue", "name": "Speed", "value": 2.5},
      {"type": "TestValue", "name": "Stamina", "value": 3},
      {"type": "OtherAsset", "name": "Unrelated"}
    ])"), 0);
  }
  void TearDown() override {
    dl::log::setQuiet(false);
    engine.system<dl::AssetDatabase>().clear();
  }
  // Errors are cleared first, so they belong to the latest call only. The scene is not cleared:
  // entities built earlier in the same test remain, so give later ones other names.
  bool build(const std::string& text) {
    errors.clear();
    return engine.system<dl::SceneLoader>().buildFromText("t.json", text, scene, &errors);
  }
  void placeAll() {
    for (auto* r : scene.roots()) engine.place(*r);
  }
  Gadget* gadget(const std::string& path) {
    dl::Entity* e = scene.find(path);
    return e ? e->getComponent<Gadget>() : nullptr;
  }
  std::string allErrors() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
  }
};

}  // namespace dltest

#pragma once
// Shared helpers of the value, channel, pool and round-flow tests: a probe component that scene data
// binds to, a log of what it heard, unique asset names (the asset database lives for the whole
// test binary) and building a scene from JSON text.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace dl::test {

class ValuesTestProbe : public Component {
 public:
  std::string label;
  Handle<Entity> target;
  void Note();                          // logs label
  void NoteText(const std::string& s);  // logs label + ":" + s
  void NoteBool(bool b);                // logs label + ":" + "true"/"false"
  void NoteAny(const std::any& obj);    // logs label + ":" + the payload's kind
  void ActivateTarget();                // target->setActive(true)
  void DeactivateSelf();                // own entity->setActive(false)
};

std::vector<std::string>& probeLog();

// A test's asset document. Names marked "$Name" are read as "Name": every test loads into the assets
// of its own engine, so names never meet those of another test and need no prefix.
struct Prefixed {
  std::string prefix;
  std::string text;
  std::string apply(const std::string& other) const;  // the same prefix for a second document
  std::string name(const std::string& n) const { return prefix + n; }
};
Prefixed prefixed(const std::string& text);

// Loads assets from JSON text into the engine's assets; fails the running test on load errors.
void loadAssets(Engine& engine, const std::string& text);
// Builds the scene's entities from JSON text and places every root; returns the load errors.
std::vector<std::string> buildScene(Engine& engine, Scene& scene, const std::string& text);

}  // namespace dl::test

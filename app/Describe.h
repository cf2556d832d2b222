#pragma once
// dashline --describe SCENE: the scene as a reader needs it. First the entity tree, each entity with
// the template it was copied from and its components with their non-default fields; then the wiring:
// every channel (an asset that counts its calls) with the components that hear it and what they run,
// and every other bound callback list with its calls (target, method, fixed or dynamic argument).
#include <filesystem>
#include <ostream>
#include <string>

namespace dl::app {

// Loads the content's assets and builds the scene detached (no hook runs); false (logged) when the
// project file is broken or there is no such scene.
bool describeScene(const std::filesystem::path& content, const std::string& scene, std::ostream& out);

}  // namespace dl::app

#pragma once
// The project file (content/project.json): the game's own settings the engine boots with.
//
//   {"startScene": "Startup", "buildScenes": ["Startup", ...], "layers": ["Default", ...],
//    "title": "window title", "saveFolder": "folder name under the user's data home",
//    "font": "UI font file (absolute, or relative to the content folder)"}
//
// One reader serves the boot and the content checker, so both apply the same rules. Every key is
// optional. A value of the wrong shape is an error ("project.json: /layers: expected ..."); an unknown
// key is reported separately (the checker counts it, the boot only warns).
#include <filesystem>
#include <string>
#include <vector>

namespace dl {

struct ProjectSettings {
  std::string startScene = "Startup";
  std::vector<std::string> buildScenes;
  std::vector<std::string> layers;
  std::string title;
  std::string saveFolder;
  std::string font;
  bool hasStartScene = false;  // written in the file (the checker checks that the scene exists)
  bool hasBuildScenes = false;
};

struct ProjectFileResult {
  bool found = false;                    // the file exists and could be read
  std::vector<std::string> errors;       // "project.json: /path: message"
  std::vector<std::string> unknownKeys;  // "project.json: /key: unknown key"
  bool ok() const { return found && errors.empty(); }
};

// Reads `text` (the contents of project.json) into `out`; values that fail keep their defaults.
ProjectFileResult parseProjectFile(const std::string& text, ProjectSettings& out);
// Reads <contentRoot>/project.json. A missing or unreadable file is an error too.
ProjectFileResult readProjectFile(const std::filesystem::path& contentRoot, ProjectSettings& out);

}  // namespace dl

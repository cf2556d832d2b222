#pragma once
// The content checker (the app's --check-content, CI): loads every asset, template and scene of a
// content folder the way the game does and counts the load errors.
//
// It works on a private asset database and a private scene loader, installed as the instances for
// the duration of the call and then put back: the game's own assets and template cache are neither
// needed nor touched. Every asset file is loaded into that fresh database (so a duplicate name is a
// duplicate within the content, not with what the game already loaded); every template and every
// scene is built detached into a scratch scene that is never placed, so no component hook runs and
// no Engine is needed (a running one is left alone: no scene is opened).
// project.json is required and read by the boot's own rules (ProjectFile.h): a wrong shape or an
// unknown key is an error, and every scene it names must exist. A folder without scenes is an error.
#include <filesystem>
#include <string>
#include <vector>

namespace dl {

// Returns the number of errors; each is logged and, when `errors` is given, appended to it as
// "file: /json/path: message" (file relative to the content root).
int checkContent(const std::filesystem::path& contentRoot, std::vector<std::string>* errors);

}  // namespace dl

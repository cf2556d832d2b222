#pragma once
// First meetings — the hook for first-time pop-ups (tutorials listen here).
//
// The first time a player meets a pick-up kind, a player power or a booster, the event channel
// "OnFirstEncounter" (an EventObjectScriptable asset, content/assets/pickups/PickUps.json) is raised
// once, with the met thing's asset name as a std::string payload, e.g. "PickUpSpeedUp", "PowerBlackHole",
// "BoosterSpeed". Each meeting is kept in the saved game under "firstMet.<asset name>", so it is
// announced once per player, not once per round or start.
//
// Where things are met:
//   - a pick-up kind: when one of it first appears in the arena (PickUpController, when created);
//   - a player power: when a round opens with it equipped (PlayerPowerHandler, when it first runs);
//   - a booster: when a round opens with some of it in stock (BoostController, when created).
//
// Listen with an EventObjectListener on "@OnFirstEncounter" (bind a method taking std::string or
// std::any with "dynamic": true), or in code through the channel's actionCallbacks.
#include <string>

namespace dl {

class Engine;

inline constexpr const char* kFirstEncounterChannel = "OnFirstEncounter";

// Raises the channel when `assetName` has not been met before by this player; true when it did.
bool ReportFirstEncounter(Engine& engine, const std::string& assetName);
// Whether `assetName` has been met (its first meeting announced).
bool HasMet(Engine& engine, const std::string& assetName);

}  // namespace dl

#pragma once
// The "ScoreAmounts" configuration document: the points of the four enemy kinds, written into the
// four point-value assets of the design list in order. The game-design reader applies it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dl {

class FloatVariable;

struct ScoreJson {
  static constexpr const char* kConfigKey = "ScoreAmounts";

  int score1 = 0;
  int score2 = 0;
  int score3 = 0;
  int score4 = 0;

  // The document's figures; nullopt (logged) for a document that is not an object. A missing or
  // non-integer member is logged and that figure is not written (see apply).
  static std::optional<ScoreJson> parse(const nlohmann::json& doc);
  static std::optional<ScoreJson> parse(const std::string& text);

  // Writes score1..score4 into scores[0..3]. An empty list is left alone; entries beyond the list,
  // missing ones and members the document lacked are skipped.
  void apply(const std::vector<FloatVariable*>& scores) const;

  // Which figures the document gave (all of them for a record filled in code).
  std::array<bool, 4> present = {true, true, true, true};
};

}  // namespace dl

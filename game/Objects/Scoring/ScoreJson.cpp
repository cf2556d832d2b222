/*
 * Turns the configuration text into four integers with a flag for each, then copies the flagged
 * ones into the float variables. The text overload only checks the syntax and hands over to the
 * JSON overload, which judges each member on its own, so one bad member does not cost the others.
 * Parsing changes no game value; that happens in apply(), which relies on the flags that parsing
 * left.
 */
#include "game/Objects/Scoring/ScoreJson.h"

#include "engine/core/Log.h"
#include "game/HelperScripts/Values/FloatVariable.h"

namespace dl {

std::optional<ScoreJson> ScoreJson::parse(const nlohmann::json& doc) {
  if (!doc.is_object()) {
    log::error("{}: the document is not a JSON object; the point values keep their design values", kConfigKey);
    return std::nullopt;
  }
  ScoreJson s;
  // The flags default to true, so they are cleared first and set again only for a member that was
  // really read.
  s.present = {false, false, false, false};
  int* slots[4] = {&s.score1, &s.score2, &s.score3, &s.score4};
  for (int i = 0; i < 4; ++i) {
    std::string member = "score" + std::to_string(i + 1);
    auto it = doc.find(member);
    if (it == doc.end()) {
      log::warn("{}: no \"{}\"; that point value keeps its design value", kConfigKey, member);
      continue;
    }
    // 10.0 is a float to the JSON library and is refused here, like "10" in quotes.
    if (!it->is_number_integer()) {
      log::error("{}: \"{}\" is not an integer ({}); that point value keeps its design value", kConfigKey, member,
                 it->dump());
      continue;
    }
    *slots[i] = it->get<int>();
    s.present[static_cast<size_t>(i)] = true;
  }
  return s;
}

std::optional<ScoreJson> ScoreJson::parse(const std::string& text) {
  // The last argument turns exceptions off: a syntax error gives a discarded value instead of a
  // throw.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    log::error("{}: the document is not valid JSON; the point values keep their design values", kConfigKey);
    return std::nullopt;
  }
  return parse(doc);
}

void ScoreJson::apply(const std::vector<FloatVariable*>& scores) const {
  if (scores.empty()) return;
  if (scores.size() < 4) log::warn("{}: only {} point values to fill (4 expected)", kConfigKey, scores.size());
  const int values[4] = {score1, score2, score3, score4};
  for (size_t i = 0; i < 4 && i < scores.size(); ++i) {
    if (!present[i] || !scores[i]) continue;
    scores[i]->SetValue(static_cast<float>(values[i]));
  }
}

}  // namespace dl

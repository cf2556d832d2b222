#pragma once
// Texts that appear with a "glitch": random characters of the text's length, replaced every 0.05 s of
// real time, then the real text. RandomizeLetterTextController runs short-lived pop-ups,
// RandomizeTextEffectController glitches an interface label (and every change of its localized label).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Callbacks.h"
#include "engine/platform/Random.h"
#include "engine/ui/Label.h"

namespace dl {

class LocalizedLabel;
class WorldLabel;

// The pop-up's text is an interface Label or, in the world (over a pick-up), a WorldLabel.
class RandomizeLetterTextController : public Component {
 public:
  static constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&@#%?{}+";
  Handle<Label> textMesh;        // found among the children when created
  Handle<WorldLabel> worldText;  // used when there is no Label; found among the children when created
  float fadeOutSlideAmount = 0.3f;

  void ShowText(const std::string& text, Color color, float time, float showTime);
  static std::string GenerateCode(int lengthOfText);
  Routine RandomizeText(std::string text, float glitchTime);

 protected:
  void onCreate() override;

 private:
  Routine showSequence(std::string text, float time, float showTime);
  void findText();
  void setText(const std::string& t);
  ITweenAlpha* fadeTarget(std::weak_ptr<void>& life);
};

class RandomizeTextEffectController : public Component {
 public:
  static constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  Handle<Label> textMesh;
  Handle<LocalizedLabel> localizedTextMesh;

  void SetText(const std::string& text, float glitchTime);
  void SetTextBound(std::string text) { SetText(text, 0.4f); }  // bindable form
  static std::string GenerateCode(int lengthOfText);
  Routine RandomizeText(std::string text, float glitchTime);
  bool isGlitching() const { return randomizeTextRoutine.isRunning(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  RoutineHandle randomizeTextRoutine;
  Subscription localizedSub_;
};

// The number of random codes a glitch of `glitchTime` seconds shows (at least one).
int glitchSteps(float glitchTime);

}  // namespace dl

#pragma once
// Localized texts with numbers and language stepping: fillers keep their arguments across language
// changes; LanguageButton walks the localization tables' languages.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/Localization/LocalizedLabel.h"

namespace dl {

class CreatureInformation;

class LanguageButton : public Component {
 public:
  int currentSelected = 0;
  int nmbrOfLanguages = 0;
  void StepToPrevLanguage();
  void StepToNextLanguage();

 protected:
  void onCreate() override;

 private:
  void select();
};

class LocalizedFormattedTextFiller : public Component {
 public:
  Handle<Label> textMesh;
  Handle<LocalizedLabel> localizer;
  std::vector<std::string> arguments;

  void FormatText(const std::vector<std::string>& args);
  // Bindable: a list of texts, one text, an int or a float; an empty object is ignored.
  void FormatTextObject(std::any args);

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  void findParts();
  void apply();
  bool hasArguments_ = false;
  Subscription sub_;
};

class FixedLocalizedFormatter : public Component {
 public:
  Handle<LocalizedFormattedTextFiller> localizedFormattedTextFiller;
  int formatIntAmount = 0;

 protected:
  void onCreate() override;
};

class StartSavingTextUpdate : public Component {
 public:
  CreatureInformation* selectedCreature = nullptr;
  Handle<Label> textMesh;
  Handle<LocalizedLabel> localizer;
  std::string initText;

 protected:
  void onCreate() override;
  void update() override;
  void onDestroy() override { sub_.reset(); }

 private:
  void apply();
  Subscription sub_;
};

}  // namespace dl

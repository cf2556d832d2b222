#pragma once
// The player's name: shown wherever a PlayerNameUI stands, changed in a name entry (NameChanger) that
// checks what was typed before it is kept, and the profile's ranking line.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace dl {

class EventScriptable;
class LocalizedLabel;
class PlayerPrefStringVariable;

class PlayerNameUI : public Component {
 public:
  PlayerPrefStringVariable* playerName = nullptr;
  Handle<Label> nameText;  // the Label of its own entity when not given

  void UpdateUI();

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

class NameChanger : public Component {
 public:
  static constexpr int kMaxLength = 20;  // a name is shorter than this, in characters
  static constexpr const char* kDefaultName = "Fixer";
  enum class Verdict { Ok, TooLong, BadCharacter };

  PlayerPrefStringVariable* playerName = nullptr;
  Handle<TextInput> inputField;
  BoundEvent<> nextDialogue;
  EventScriptable* nameChanged = nullptr;
  Handle<Label> errorText;  // tells why an entry was refused; hidden otherwise
  BoundEvent<> OnRefused;   // an entry was not kept (its sound)

  // What an entry saves: spaces around it trimmed, nothing typed gives the default name. Refused: 20
  // characters or more, broken UTF-8, control characters and the label markup's angle brackets (a
  // name is shown in rich-text labels).
  static Verdict Check(const std::string& entry, std::string& saved);

  // Keeps a good entry (and closes the entry); a refused one leaves it open with the reason shown.
  void CheckPlayerInput();
  void SavePlayerName(const std::string& newName);
  // Shows the entry with the current name, ready to type.
  void Open();

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  void showError(const char* key);
  Subscription sub_;
};

// A localized line used as a format with the player's ranking as its one argument.
class RankingController : public Component {
 public:
  Handle<Label> textMesh;
  Handle<LocalizedLabel> localizer;
  int ranking = 30;
  std::string initText;

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  void apply();
  Subscription sub_;
};

}  // namespace dl

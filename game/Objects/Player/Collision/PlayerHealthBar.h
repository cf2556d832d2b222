#pragma once
// The hearts display: full hearts for the lives left, empty ones up to the lives the profile grants, and
// "not yet bought" ones up to the most the profile can ever grant. Redrawn whenever the lives change.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class IntVariable;
class PlayerInformationScriptable;

class PlayerHealthBar : public Component {
 public:
  TemplateRef lifeBarTemplate;             // a full heart
  TemplateRef lifeBarEmptyTemplate;        // an empty heart
  TemplateRef lifeBarFutureEmptyTemplate;  // a heart not yet bought
  IntVariable* playerLives = nullptr;
  PlayerInformationScriptable* playerInformation = nullptr;

  void UpdateLives();

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  void add(const TemplateRef& t, int count);
  Subscription sub_;
};

}  // namespace dl

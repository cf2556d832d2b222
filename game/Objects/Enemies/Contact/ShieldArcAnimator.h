#pragma once
// The look of a shield: its arcs (ShapeRenderers of kind Arc) open when the "Hit" flag is set and close
// again when it is cleared. Opening narrows each arc about its middle by `openFraction` of its span,
// pushes it out by `recoil` and brightens it; when fully open, OnHitAnimationEnd runs once (templates
// bind it to the shield's OnHitDone, which clears "Hit", so the shield closes by itself).
// Runs on scaled time, so a shield hit during planning opens slowly like the rest of the world.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/render/ShapeRenderer.h"

namespace dl {

class ShieldArcAnimator : public Component {
 public:
  static constexpr const char* kHit = "Hit";

  std::vector<Handle<ShapeRenderer>> arcs;  // none given: every arc renderer on the entity and below it
  float openTime = 0.12f;                   // seconds to open fully
  float closeTime = 0.35f;                  // seconds to close again
  float openFraction = 0.6f;                // share of each arc's span that opens
  float recoil = 0.08f;                     // world units the arcs move out when open
  Color hitTint{1.6f, 1.6f, 1.6f, 1};       // tint when fully open (over 1 brightens)
  BoundEvent<> OnHitAnimationEnd;
  BoundEvent<> OnHit;  // the shield was struck and starts to open (its sound)

  // The animation parameters, as a shield sets them. Only "Hit" is known; other names are logged once.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // 0 closed .. 1 open.
  float openness() const { return open_; }

 protected:
  void onStart() override;
  void update() override;

 private:
  struct Design {
    float from = 0, to = 0, radius = 0;
    Color tint;
  };
  void apply();
  std::vector<Design> design_;
  bool hit_ = false;
  bool endSent_ = false;
  bool warned_ = false;
  bool started_ = false;
  float open_ = 0;
};

}  // namespace dl

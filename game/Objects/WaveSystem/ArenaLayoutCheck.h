#pragma once
// A content rule of the round: every spawn position of every arena template lies inside the playable
// area, the part of the arena the HUD never covers. The area is the round scene's ArenaBounds; the
// positions are the children of each template's entity tagged "SpawnPositions" (and the posts of its
// static spawners), in world units with the parents' offsets and turns applied.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

// The playable area of the arena (world units), placed on the round scene's arena.
class ArenaBounds : public Component {
 public:
  Vec2 min{-5, -7.5f};
  Vec2 max{5, 7.1f};
  float margin = 0.6f;  // an enemy's reach: its centre keeps this far inside

  bool contains(Vec2 p) const {
    return p.x >= min.x + margin && p.x <= max.x - margin && p.y >= min.y + margin && p.y <= max.y - margin;
  }
};

// Reads scenes/<roundScene>.json for its ArenaBounds and checks templates/arenas/*.json against it.
// Returns the number of problems; each is appended to `errors` as "file: /json/path: message".
int checkArenaLayouts(const std::filesystem::path& contentRoot, std::vector<std::string>* errors,
                      const std::string& roundScene = "Round");

}  // namespace dl

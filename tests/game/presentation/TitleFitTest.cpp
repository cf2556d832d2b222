// The end screens' titles in every language: each stays inside its panel with a margin, shrinking its
// type where a translation is long ("SPIEL VORBEI" once touched the border).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

// Each language gets a game of its own: its engine reads the content and opens the screen in it.
struct TitleFitGame {
  Engine engine;
  std::vector<std::string> errors;
  explicit TitleFitGame(const std::filesystem::path& content) {
    engine.system<SceneLoader>().setContentRoot(content);
    localization(engine).loadFolder(content / "localization");
    engine.system<AssetDatabase>().loadFolder(content / "assets", content, &errors);  // every asset of the game
    UiScreen::setSize(540, 960);
  }
};

TEST(TitleFit, EndScreenTitlesFitTheirPanelsInEveryLanguage) {
  const std::filesystem::path content = contentDir();
  std::vector<std::string> languages;
  {
    TitleFitGame probe(content);
    ASSERT_TRUE(probe.errors.empty()) << probe.errors.front();
    for (const auto& lang : localization(probe.engine).languages()) languages.push_back(lang.code);
  }
  ASSERT_GE(languages.size(), 2u);

  for (const char* name : {"GameOver", "Victory"}) {
    std::ifstream in(content / "scenes" / (std::string(name) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& code : languages) {
      SCOPED_TRACE(std::string(name) + " in " + code);
      TitleFitGame game(content);
      Engine& engine = game.engine;
      ASSERT_TRUE(localization(engine).setLanguage(code));
      Scene& scene = engine.createScene(name);
      ASSERT_TRUE(engine.system<SceneLoader>().buildFromText(std::string("scenes/") + name + ".json", text.str(), scene, &game.errors));
      for (auto* r : scene.roots()) engine.place(*r);
      for (int i = 0; i < 3; ++i) engine.runFrame(1 / 60.f);
      Entity* title = engine.findByPath("Canvas/Panel/Title");
      Entity* panel = engine.findByPath("Canvas/Panel");
      ASSERT_TRUE(title && panel);
      auto* label = title->getComponent<Label>();
      ASSERT_TRUE(label);
      ASSERT_FALSE(label->text.empty());
      const float rectWidth = title->getComponent<RectTransform>()->sizeDelta.x;
      const float panelWidth = panel->getComponent<RectTransform>()->sizeDelta.x;
      EXPECT_LE(rectWidth, panelWidth - 2 * 40) << "the title's box leaves no margin inside the panel";
      const float drawn = label->layoutAt(label->resolvedFontSize(), 0).width;  // one line, as drawn
      EXPECT_LE(drawn, rectWidth) << label->text << " at " << label->resolvedFontSize();
    }
  }
}

}  // namespace
}  // namespace dl::test

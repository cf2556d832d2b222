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

TEST(TitleFit, EndScreenTitlesFitTheirPanelsInEveryLanguage) {
  const std::filesystem::path content = contentDir();
  auto& loader = SceneLoader::instance();
  const auto previousRoot = loader.contentRoot();
  loader.setContentRoot(content);
  Localization loc;
  loc.loadFolder(content / "localization");
  setLocalization(&loc);
  std::vector<std::string> errors;
  AssetDatabase::instance().clear();  // this test reads every asset of the game
  AssetDatabase::instance().loadFolder(content / "assets", content, &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_GE(loc.languages().size(), 2u);
  UiScreen::setSize(540, 960);

  for (const char* name : {"GameOver", "Victory"}) {
    std::ifstream in(content / "scenes" / (std::string(name) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& lang : loc.languages()) {
      SCOPED_TRACE(std::string(name) + " in " + lang.code);
      ASSERT_TRUE(loc.setLanguage(lang.code));
      ScopedTweenEngine tw;
      Engine engine;
      Scene& scene = engine.createScene(name);
      ASSERT_TRUE(loader.buildFromText(std::string("scenes/") + name + ".json", text.str(), scene, &errors));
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
  AssetDatabase::instance().clear();
  loader.setContentRoot(previousRoot);
  setLocalization(nullptr);
}

}  // namespace
}  // namespace dl::test

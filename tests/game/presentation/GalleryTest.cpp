// The gallery scene: it loads without an error, and after two seconds every showcase is where it
// should be. With DASHLINE_GALLERY_PNG set, the frame is also written there (a look at the screen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Services.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScreen.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

TEST(Gallery, LoadsAndShowsEveryPiece) {
  const std::filesystem::path content = dl::test::contentDir();
  Engine engine;
  engine.addModule<TweenModule>();
  auto& loader = engine.system<SceneLoader>();
  loader.setContentRoot(content);
  Localization& loc = localization(engine);
  loc.loadFolder(content / "localization");
  std::vector<std::string> errors;
  engine.system<AssetDatabase>().loadFolder(content / "assets" / "presentation", content, &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();

  Scene& scene = engine.createScene("Gallery");
  std::ifstream in(content / "scenes" / "Gallery.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(loader.buildFromText("scenes/Gallery.json", text.str(), scene, &errors));
  ASSERT_TRUE(errors.empty()) << errors.front();
  for (auto* r : scene.roots()) engine.place(*r);
  UiScreen::setSize(540, 960);
  OverlayText::clear();
  for (int i = 0; i < 120; ++i) engine.runFrame(1 / 60.f);

  EXPECT_EQ(engine.findByPath("Canvas/Title")->getComponent<Label>()->text, loc.text("GALLERY_TITLE"));
  int toasts = 0;
  for (auto* c : engine.findByPath("Canvas/Toasts")->children()) toasts += c->getComponent<ToastPopUpController>() ? 1 : 0;
  EXPECT_EQ(toasts, 2);  // green and red, both still up
  EXPECT_FLOAT_EQ(engine.findByPath("Canvas/Level")->getComponent<Slider>()->value, 7);
  EXPECT_EQ(engine.findByPath("Canvas/LevelLabel")->getComponent<Label>()->text, "Lv 7");
  // The cover names its state in the player's language, never the raw event text.
  EXPECT_EQ(engine.findByPath("Canvas/CoverRow/Cover/Text")->getComponent<Label>()->text, loc.text("FADEHALFWAY"));
  EXPECT_EQ(loc.text("FADEHALFWAY"), "Covered");
  ASSERT_FALSE(OverlayText::pending().empty());
  EXPECT_EQ(OverlayText::pending().back().text.rfind("FPS ", 0), 0u);

  if (const char* png = std::getenv("DASHLINE_GALLERY_PNG")) {
    RenderSettings rs;
    rs.headless = true;
    auto& render = engine.addModule<RenderModule>();
    render.init(rs);
    EXPECT_TRUE(render.saveScreenshot(png));
  }
  ToastPopUpSpawner::instance();  // the shared spawner goes with the scene
}

}  // namespace
}  // namespace dl::test

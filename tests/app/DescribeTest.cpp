// dashline --describe on a small fixture scene: the tree with template origins and non-default fields,
// then every channel with its listeners (same-type components numbered) and every callback list with target, method and argument.
#include <gtest/gtest.h>

#include "tests/SourceTree.h"
#include "tests/app/AppRun.h"

namespace {

TEST(Describe, ShowsEntitiesTemplatesFieldsAndWiring) {
  auto r = dl::test::runDashline({"--content-dir", (dl::test::sourceDir() / "tests/app/fixtures/describe").string(), "--describe", "Main"});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string& out = r.output;
  for (const char* line : {
           "Scene Main (scenes/Main.json): 5 entities",
           "\n  Timer\n    AfterTimeEvent\n      time = 2\n      OnTimerDone: 2 calls (wiring below)\n",
           "\n  Board  position=[1,2,0]\n    EventListener#1\n",
           // two listeners of one type on one entity are told apart
           "  @OnHit\n    heard by Board:EventListener#1.action\n      -> @Score.Add(1)\n    heard by Board:EventListener#2.action\n      -> @Score.Add(2)\n",
           "\n  T1  [template Target]  layer=Enemy\n    EventListener\n      eventScriptable = \"@OnHit\"\n",
           "\n    Eye\n",
           "    heard by T1:EventListener.action\n      -> @Score.Add(5)\n    used by Raiser:OnLoadCallEvent\n",
           "  Timer:AfterTimeEvent.OnTimerDone\n    -> @OnHit.Call()\n    -> Board.SetActive(false)\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << out;
  EXPECT_EQ(out.find("load error"), std::string::npos) << out;
}

// The round scene is the largest: every entity and binding is described without a load error.
TEST(Describe, DescribesTheRoundScene) {
  auto r = dl::test::runDashline({"--describe", "Round"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("load error"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Channels ("), std::string::npos);
  EXPECT_NE(r.output.find("heard by"), std::string::npos);
  EXPECT_NE(r.output.find("[template "), std::string::npos);
}

}  // namespace

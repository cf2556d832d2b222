#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"

namespace dl::test {

class UiInputTest : public UiTest {};

// Screen centre at 540x960 is (270, 480); an element of 200x200 units at the centre covers 100x100 px.
TEST_F(UiInputTest, HitsThroughFadeGroups) {
  struct Case { const char* name; bool blocks; float alpha; bool ignoreParent; bool parentBlocks; bool hit; };
  const Case cases[] = {
      {"blocking", true, 1, false, true, true},
      {"blocking at alpha 0", true, 0, false, true, true},
      {"not blocking", false, 1, false, true, false},
      {"parent not blocking", true, 1, false, false, false},
      {"parent not blocking, ignored", true, 1, true, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine eng;  // a game of its own for each case: its own UI, laid out for the same screen
    eng.system<UiSystem>().setScreenSize(540, 960);
    Scene& s = eng.createScene("S");
    Entity* cv = s.createEntity("Canvas");
    cv->addComponent<Canvas>();
    Entity* group = s.createEntity("Group", cv);
    group->addComponent<FadeGroup>()->blocksHits = c.parentBlocks;
    Entity* e = s.createEntity("Img", group);
    auto* rt = e->addComponent<RectTransform>();
    rt->sizeDelta = {200, 200};
    e->addComponent<Image>();
    auto* g = e->addComponent<FadeGroup>();
    g->blocksHits = c.blocks;
    g->alpha = c.alpha;
    g->ignoreParentGroups = c.ignoreParent;
    eng.place(*cv);
    ASSERT_EQ(uiHitTester(eng), &eng.system<UiSystem>());
    EXPECT_EQ(uiHitTester(eng)->isOverInteractive({270, 480}), c.hit);
    EXPECT_FALSE(uiHitTester(eng)->isOverInteractive({10, 10}));
  }
}

TEST_F(UiInputTest, NonRaycastImageAndInactiveElementsAreNotHit) {
  Entity* a = element("A", {0, 0}, {200, 200});
  a->addComponent<Image>()->raycastTarget = false;
  Entity* b = element("B", {0, 0}, {200, 200});
  b->addComponent<Image>();
  b->setActive(false);
  start();
  EXPECT_FALSE(engine.system<UiSystem>().isOverInteractive({270, 480}));
  b->setActive(true);
  EXPECT_TRUE(engine.system<UiSystem>().isOverInteractive({270, 480}));
}

// A hit test lays out what it needs itself: a group's children are where the group puts them, with no
// draw in between, and they move when a sibling appears.
TEST_F(UiInputTest, HitTestsLayOutTheGroupsAboveTheirTargets) {
  Entity* g = element("G", {0, 0}, {500, 1000});
  auto* v = g->addComponent<VerticalLayoutGroup>();
  v->childAlignment = TextAlignment::Top;
  Entity* first = element("First", {0, 0}, {500, 200}, g);
  first->setActive(false);
  Entity* second = element("Second", {0, 0}, {500, 200}, g);
  second->addComponent<Image>();
  start();
  // The group's top edge is at screen y 480 - 250 = 230 (canvas units are half pixels at 540 x 960).
  EXPECT_EQ(engine.system<UiSystem>().raycast({270, 260}), second);
  EXPECT_EQ(engine.system<UiSystem>().raycast({270, 360}), nullptr);
  first->setActive(true);  // now first in the column: the image moves down by its height
  EXPECT_EQ(engine.system<UiSystem>().raycast({270, 260}), nullptr);
  EXPECT_EQ(engine.system<UiSystem>().raycast({270, 360}), second);
}

// Hit tests reuse a flattened copy of the canvas: every change of the hierarchy must reach it.
TEST_F(UiInputTest, HitTestsFollowHierarchyChanges) {
  Entity* panel = element("Panel", {0, 0}, {400, 400});
  start();
  auto hit = [] { return Engine::current().system<UiSystem>().raycast({270, 480}); };
  EXPECT_EQ(hit(), nullptr) << "a bare rect is no target";
  auto* image = panel->addComponent<Image>();
  EXPECT_EQ(hit(), panel) << "a component added later";
  Entity* child = element("Child", {0, 0}, {100, 100}, panel);
  child->addComponent<Image>();
  engine.place(*child);
  EXPECT_EQ(hit(), child) << "a child added later, drawn on top";
  child->setParent(root, false);
  child->getComponent<RectTransform>()->anchoredPosition = {300, 0};
  EXPECT_EQ(hit(), panel) << "a child moved elsewhere";
  child->setParent(panel, false);
  child->getComponent<RectTransform>()->anchoredPosition = {0, 0};
  EXPECT_EQ(hit(), child);
  child->destroy();
  EXPECT_EQ(hit(), panel) << "marked for destruction: gone at once";
  engine.runFrame(0.016f);
  EXPECT_EQ(hit(), panel) << "and after the safe point";
  image->destroy();
  EXPECT_EQ(hit(), nullptr);
}

TEST_F(UiInputTest, ButtonClicksOnReleaseOverTheSameButton) {
  Entity* a = element("A", {-200, 0}, {200, 200});
  a->addComponent<Image>();
  auto* ba = a->addComponent<Button>();
  Entity* b = element("B", {200, 0}, {200, 200});
  b->addComponent<Image>();
  b->addComponent<Button>();
  int clicks = 0;
  auto sub = ba->clicked.add([&] { ++clicks; });
  start();
  Vec2 overA{170, 480}, overB{370, 480};
  struct Step { Vec2 down, up; int clicks; };
  const Step steps[] = {{overA, overA, 1}, {overA, overB, 1}, {overB, overA, 1}, {overA, {170, 490}, 2}};
  int before = 0;
  for (auto& s : steps) {
    engine.system<UiSystem>().pointer(PointerPhase::Down, s.down);
    EXPECT_EQ(clicks, before);  // nothing on press
    engine.system<UiSystem>().pointer(PointerPhase::Move, s.up);
    engine.system<UiSystem>().pointer(PointerPhase::Up, s.up);
    EXPECT_EQ(clicks, s.clicks);
    before = clicks;
  }
  // A non-interactable group above disables the button, also for scripts.
  a->addComponent<FadeGroup>()->interactable = false;
  engine.system<UiSystem>().pointer(PointerPhase::Down, overA);
  engine.system<UiSystem>().pointer(PointerPhase::Up, overA);
  EXPECT_FALSE(engine.system<UiSystem>().clickPath("Canvas/A"));
  EXPECT_EQ(clicks, 2);
  a->getComponent<FadeGroup>()->interactable = true;
  EXPECT_TRUE(engine.system<UiSystem>().clickPath("Canvas/A"));
  EXPECT_FALSE(engine.system<UiSystem>().clickPath("Canvas/Nope"));
  EXPECT_EQ(clicks, 3);
}

// A button that cannot be pressed looks off as a whole: its outline, texts and pictures dim (texts
// added later too), a control nested inside keeps its own look, and the look comes back when it is on.
TEST_F(UiInputTest, AButtonThatCannotBePressedDimsItsOutlineAndContents) {
  Entity* b = element("B", {0, 0}, {400, 200});
  auto* img = b->addComponent<Image>();
  img->shape = ImageShape::RoundedRect;
  img->outlineWidth = 4;
  auto* button = b->addComponent<Button>();
  auto* text = element("Text", {0, 0}, {400, 200}, b)->addComponent<Label>();
  auto* icon = element("Icon", {0, 0}, {50, 50}, b)->addComponent<Image>();
  Entity* inner = element("Inner", {100, 0}, {80, 80}, b);
  inner->addComponent<Image>();
  inner->addComponent<Button>();
  auto* innerText = element("Text", {0, 0}, {80, 80}, inner)->addComponent<Label>();
  start();
  auto isWhite = [](Color c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; };
  auto outlineAlpha = [&] {
    RecordingPainter p;
    canvas->draw(p);
    for (auto& c : p.calls)
      if (c.what == "strokeRoundedRect") return c.c.a;
    return -1.0f;
  };
  EXPECT_TRUE(isWhite(text->stateTint()));
  EXPECT_FLOAT_EQ(outlineAlpha(), 1);

  button->SetInteractable(false);
  engine.runFrame(1 / 60.f);
  const Color off = button->disabledColor;
  ASSERT_LT(off.a, 1);
  EXPECT_FLOAT_EQ(text->stateTint().a, off.a);
  EXPECT_FLOAT_EQ(icon->stateTint().a, off.a);
  EXPECT_FLOAT_EQ(img->stateTint().a, off.a);
  EXPECT_FLOAT_EQ(outlineAlpha(), off.a);
  EXPECT_TRUE(isWhite(innerText->stateTint()));  // the nested button is still on
  auto* later = element("Later", {0, -50}, {200, 50}, b)->addComponent<Label>();
  engine.runFrame(1 / 60.f);
  EXPECT_FLOAT_EQ(later->stateTint().a, off.a);

  button->SetInteractable(true);
  engine.runFrame(1 / 60.f);
  EXPECT_TRUE(isWhite(text->stateTint()));
  EXPECT_TRUE(isWhite(later->stateTint()));
  EXPECT_FLOAT_EQ(outlineAlpha(), 1);
}

TEST_F(UiInputTest, InputModulePointerHookReachesTheUi) {
  Entity* a = element("A", {0, 0}, {200, 200});
  a->addComponent<Image>();
  auto* b = a->addComponent<Button>();
  int clicks = 0;
  auto sub = b->clicked.add([&] { ++clicks; });
  auto& input = engine.addModule<InputModule>();
  start();
  // A press and release in one frame, a touch cancelled (no click), one moved before its release.
  struct Case { const char* name; std::vector<InputEvent> events; int clicks; };
  using K = InputEvent::Kind;
  const Case cases[] = {
      {"click", {{K::MouseDown, 0, {270, 480}}, {K::MouseUp, 0, {272, 482}}}, 1},
      {"cancelled", {{K::FingerDown, 7, {270, 480}}, {K::FingerCancel, 7, {272, 482}}}, 1},
      {"moved then released", {{K::MouseDown, 0, {270, 480}}, {K::MouseMove, 0, {272, 482}}, {K::MouseUp, 0, {272, 482}}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& ev : c.events) input.queue(ev);
    for (int i = 0; i < 3; ++i) engine.runFrame(0.016f);  // the UI takes the pointer in its stage
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(UiInputTest, SliderFollowsDragWithWholeNumbers) {
  // 400 units wide at the centre: pixels 170..370.
  Entity* e = element("S", {0, 0}, {400, 60});
  auto* s = e->addComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  std::vector<float> seen;
  auto sub = s->valueChanged.add([&](float v) { seen.push_back(v); });
  start();
  struct Case { float x; float value; };
  const Case drag[] = {{170, 0}, {232, 3}, {239, 3}, {370, 10}, {500, 10}, {100, 0}, {265, 5}};
  engine.system<UiSystem>().pointer(PointerPhase::Down, {drag[0].x, 480});
  for (auto& c : drag) {
    engine.system<UiSystem>().pointer(PointerPhase::Move, {c.x, 480});
    EXPECT_FLOAT_EQ(s->value, c.value) << c.x;
  }
  engine.system<UiSystem>().pointer(PointerPhase::Up, {265, 480});
  // Only real changes are announced.
  EXPECT_EQ(seen, (std::vector<float>{3, 10, 0, 5}));
}

TEST_F(UiInputTest, TextInputTakesTextUpToItsLimit) {
  Entity* e = element("Field", {0, 0}, {400, 80});
  auto* f = e->addComponent<TextInput>();
  f->characterLimit = 4;
  std::string ended;
  auto sub = f->editEnded.add([&](const std::string& t) { ended = t; });
  start();
  engine.system<UiSystem>().text("x");  // not focused yet
  engine.system<UiSystem>().pointer(PointerPhase::Down, {270, 480});
  engine.system<UiSystem>().pointer(PointerPhase::Up, {270, 480});
  EXPECT_TRUE(f->isFocused());
  engine.system<UiSystem>().text("ab");
  engine.system<UiSystem>().text("cdé");
  EXPECT_EQ(f->text, "abcd");
  engine.system<UiSystem>().key(UiKey::Backspace);
  engine.system<UiSystem>().text("é");
  EXPECT_EQ(f->text, "abcé");
  engine.system<UiSystem>().pointer(PointerPhase::Down, {10, 10});  // elsewhere
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, "abcé");
}

}  // namespace dl::test

// World renderers: draw order by sorting layer, order and enabling order; inactive and disabled ones
// are left out; scene data sets their fields; lines and shapes reach the painter in camera pixels.
#include <gtest/gtest.h>

#include "RecordingPainter.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using dl::Color;

// Draws world renderers into a painter that records its calls, then checks the order, positions,
// colours and sizes recorded. The fixture's tests share one engine, scene and painter, and clear
// the recorded calls between draws when they draw more than once. The two data tests build engines
// of their own and check that text from scene files and colour strings ends up in component fields
// and bound calls.
struct WorldRendererFixture : ::testing::Test {
  dl::Engine engine;
  // Members are initialised in declaration order, so the engine has to stay above the scene it
  // creates.
  dl::Scene& scene = engine.createScene("World");
  dltest::RecordingPainter painter;

  dl::ShapeRenderer* circle(const char* name, int layer, int order, Color c) {
    dl::Entity* e = scene.createEntity(name);
    auto* s = e->addComponent<dl::ShapeRenderer>();
    s->sortingLayer = layer;
    s->order = order;
    s->fillColor = c;
    engine.place(*e);
    return s;
  }
  std::vector<Color> fillOrder() const {
    std::vector<Color> out;
    // Only circle fills count here; glow, outline and other shapes would not show up in the order.
    for (auto& c : painter.calls)
      if (c.op == "fillCircle") out.push_back(c.color);
    return out;
  }
};

TEST_F(WorldRendererFixture, DrawsByLayerThenOrderThenEnablingOrder) {
  const Color red = Color::rgb(0xff0000), green = Color::rgb(0x00ff00), blue = Color::rgb(0x0000ff),
              white = Color::rgb(0xffffff), grey = Color::rgb(0x808080), black = Color::rgb(0x000000);
  circle("A", 1, 0, red);
  // The layer outranks the order: B has order 5 but lies on layer 0, so it is drawn before A on
  // layer 1. Within layer 0, C at -1 comes before B at 5.
  circle("B", 0, 5, green);
  circle("C", 0, -1, blue);
  circle("D", 1, 0, white);  // ties with A: enabled after it, drawn after it
  // One is hidden through its entity and the other through its component. If drawn, both would
  // fall between C and B, so grey or black in the result would show it.
  circle("Hidden", 0, 0, grey)->entity().setActive(false);
  circle("Off", 0, 0, black)->setEnabled(false);

  dl::WorldRenderer::drawAll(painter);
  EXPECT_EQ(fillOrder(), (std::vector<Color>{blue, green, red, white}));

  // Re-enabling puts a renderer last among its equals.
  painter.calls.clear();
  // The expected order relies on the first component found being A, the first one created: red
  // moves behind white.
  auto* a = engine.findComponents<dl::ShapeRenderer>()[0];
  a->setEnabled(false);
  a->setEnabled(true);
  dl::WorldRenderer::drawAll(painter);
  EXPECT_EQ(fillOrder(), (std::vector<Color>{blue, green, white, red}));
}

TEST_F(WorldRendererFixture, TintMultipliesAndShapesSitWhereTheCameraPutsThem) {
  auto* s = circle("A", 0, 0, Color{1, 0.5f, 1, 1});
  s->entity().setPosition({1, 2, 0});
  s->radius = 0.5f;
  // Glow and outline both need a width to be drawn. They make three calls of one shape, with the
  // glow beneath the fill and the outline on top.
  s->glowSpread = 0.2f;
  s->outlineWidth = 0.05f;
  s->setColor({0.5f, 1, 1, 0.5f});
  dl::WorldRenderer::drawAll(painter);  // no camera: 10.8 units across 540 px, origin in the middle
  ASSERT_EQ(painter.ops(), (std::vector<std::string>{"glowCircle", "fillCircle", "strokeCircle"}));
  const auto& fill = painter.calls[1];
  // 540 px / 10.8 units is 50 px per unit. World y points up and screen y down, so (1, 2) lands at
  // (270 + 50, 480 - 100), and the radius of 0.5 becomes 25 px.
  EXPECT_NEAR(fill.at.x, 270 + 50, 1e-3f);
  EXPECT_NEAR(fill.at.y, 480 - 100, 1e-3f);
  EXPECT_NEAR(fill.size, 25, 1e-3f);
  // Fill and tint multiply per channel: red 1 * 0.5, green 0.5 * 1, alpha 1 * 0.5.
  EXPECT_FLOAT_EQ(fill.color.r, 0.5f);
  EXPECT_FLOAT_EQ(fill.color.g, 0.5f);
  EXPECT_FLOAT_EQ(fill.color.a, 0.5f);
}

TEST_F(WorldRendererFixture, ShapeKindsBecomeOutlinesWithTheirCorners) {
  struct Case {
    // Neither star points nor polygon sides are set in this test, so the counts 10 and 6 rest on
    // the component's defaults and change with them.
    dl::ShapeKind kind;
    size_t corners;
  } cases[] = {{dl::ShapeKind::Rect, 4}, {dl::ShapeKind::Triangle, 3}, {dl::ShapeKind::Star, 10},
               {dl::ShapeKind::Polygon, 6}};
  auto* s = circle("S", 0, 0, Color{1, 1, 1, 1});
  for (const Case& c : cases) {
    painter.calls.clear();
    s->shape = c.kind;
    dl::WorldRenderer::drawAll(painter);
    // A single call also shows that a shape has no glow or outline unless they are asked for.
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].op, "fillPolygon");
    EXPECT_EQ(painter.calls[0].points, c.corners);
  }
  painter.calls.clear();
  s->shape = dl::ShapeKind::Arc;
  dl::WorldRenderer::drawAll(painter);
  EXPECT_EQ(painter.ops(), (std::vector<std::string>{"strokeArc"}));
}

TEST_F(WorldRendererFixture, LinesTakeNewPointsWithoutGrowing) {
  dl::Entity* e = scene.createEntity("Line");
  auto* line = e->addComponent<dl::LineRenderer>();
  engine.place(*e);
  std::vector<dl::Vec2> pts(32);
  for (int i = 0; i < 32; ++i) pts[i] = {i * 0.1f, 0};
  line->setPositions(pts);
  // The address of the buffer is remembered to tell reuse from a new allocation, which a
  // comparison of the points alone could not show.
  const dl::Vec2* storage = line->points.data();
  pts.resize(20);
  line->setPositions(pts);
  EXPECT_EQ(line->positionCount(), 20);
  EXPECT_EQ(line->points.data(), storage);  // no new storage for a shorter line
  dl::WorldRenderer::drawAll(painter);
  ASSERT_EQ(painter.ops(), (std::vector<std::string>{"polyline"}));
  // The painter must get the 20 current points, not the 32 the buffer once held.
  EXPECT_EQ(painter.calls[0].points, 20u);
  // The width is not set here, so this is the default of 0.08 units at 50 px per unit, 4 px.
  EXPECT_NEAR(painter.calls[0].size, 0.08f * 50, 1e-4f);
}

TEST(WorldRendererData, SceneDataSetsFieldsAndBindsMethods) {
  dl::Engine engine;
  dl::Scene& s = engine.createScene("Data");
  // The sprites are loaded before the scene because its components refer to them by name, as in
  // "@TestEye0".
  ASSERT_EQ(engine.system<dl::AssetDatabase>().loadDocument("sprites.json", R"([
    {"type": "Sprite", "name": "TestEye0", "shapes": [{"shape": "Circle", "radius": 0.4, "fillColor": "#00e5ff"}]},
    {"type": "Sprite", "name": "TestEye1", "shapes": [{"shape": "Star", "starPoints": 4, "glowSpread": 0.1}]}
  ])"), 0);
  std::vector<std::string> errors;
  bool ok = engine.system<dl::SceneLoader>().buildFromText("t.json", R"({"entities": [
    {"name": "Shield", "components": [
      {"type": "ShapeRenderer", "shape": "Arc", "radius": 0.7, "arcFrom": -45, "arcTo": 45,
       "fillColor": "#ff2d95", "glowSpread": 0.15, "sortingLayer": 2, "order": 3, "color": [1, 1, 1, 0.5]}]},
    {"name": "Eye", "components": [
      {"type": "SpriteRenderer", "sprite": "@TestEye0", "size": [2, 2], "flipX": true},
      {"type": "SpriteAnimator", "frames": ["@TestEye0", "@TestEye1"], "fps": 8, "loop": false,
       "OnFinished": [{"target": "Shield:ShapeRenderer", "method": "SetAlpha", "arg": 0.25}]}]}
  ]})", s, &errors);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // The test places the built entities itself. The roots keep the order of the text, so index 0 is
  // Shield and index 1 is Eye.
  for (auto* r : s.roots()) engine.place(*r);

  auto* shield = s.roots()[0]->getComponent<dl::ShapeRenderer>();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->shape, dl::ShapeKind::Arc);
  EXPECT_FLOAT_EQ(shield->arcFrom, -45);
  EXPECT_EQ(shield->sortingLayer, 2);
  EXPECT_FLOAT_EQ(shield->alpha(), 0.5f);
  EXPECT_EQ(shield->fillColor, Color::rgb(0xff2d95));

  auto* anim = s.roots()[1]->getComponent<dl::SpriteAnimator>();
  auto* sprite = s.roots()[1]->getComponent<dl::SpriteRenderer>();
  ASSERT_EQ(anim->frames.size(), 2u);
  EXPECT_EQ(anim->frames[1]->shapes[0].shape, dl::ShapeKind::Star);
  EXPECT_TRUE(sprite->flipX);
  // Two frames at 8 fps last 0.25 s, so the one-shot animation ends on the second step and the
  // third is to spare.
  for (int i = 0; i < 3; ++i) engine.runFrame(0.125f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(shield->alpha(), 0.25f);  // the bound OnFinished call ran

  // Scene data names its methods as strings, so each one has to be found in the type registry by
  // exactly this name.
  const auto* info = dl::TypeRegistry::instance().find("ParticleEmitter");
  ASSERT_NE(info, nullptr);
  for (const char* m : {"Play", "Stop", "Emit", "SetColor", "SetAlpha"})
    EXPECT_NE(dl::TypeRegistry::instance().findMethod(*info, m), nullptr) << m;
}

TEST(WorldRendererData, SetColorReadsHexAndIgnoresNonsense) {
  dl::Engine engine;
  dl::Entity* e = engine.createScene("C").createEntity("E");
  auto* s = e->addComponent<dl::ShapeRenderer>();
  s->SetColor("#3366ff80");
  // 0x66 is 102, and 102 / 255 = 0.4. The last pair of digits, 0x80, is the alpha.
  EXPECT_NEAR(s->color().g, 0.4f, 1e-3f);
  EXPECT_NEAR(s->color().a, 128 / 255.0f, 1e-3f);
  Color before = s->color();
  // Nothing at all, a colour name, five digits and letters outside the hex range: each must leave
  // the previous colour as it was.
  for (const char* bad : {"", "red", "#12345", "#gg0000"}) {
    s->SetColor(bad);
    EXPECT_EQ(s->color(), before) << bad;
  }
}

}  // namespace

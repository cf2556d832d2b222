// Sprite animation: the frame shown at each time, looping and one-shot playing, and the finished
// callbacks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Drives a sprite animator through a real engine and reads back which sprite the renderer shows
// after each frame. The make step builds one entity with four frames, counts the finished and
// looped callbacks, and has to run before anything else touches the renderer or the animator. The
// tests then advance time in chosen steps and compare the frames shown, the counters and the
// playing state.
struct SpriteAnimatorFixture : ::testing::Test {
  dl::Engine engine;
  dl::Sprite frames[4];
  dl::SpriteRenderer* renderer = nullptr;
  dl::SpriteAnimator* anim = nullptr;
  int finished = 0, looped = 0;
  std::vector<dl::Subscription> subs;

  void make(bool loop, float fps = 4) {
    dl::Entity* e = engine.createScene("Anim").createEntity("Creature");
    renderer = e->addComponent<dl::SpriteRenderer>();
    anim = e->addComponent<dl::SpriteAnimator>();
    for (auto& f : frames) anim->frames.push_back(&f);
    anim->fps = fps;
    anim->loop = loop;
    subs.push_back(anim->onFinished.add([this] { ++finished; }));
    subs.push_back(anim->onLooped.add([this] { ++looped; }));
    engine.place(*e);
  }
  std::vector<int> shown(int n, float dt) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      engine.runFrame(dt);
      // The distance from the start of the fixture's array is the frame number, which holds only
      // while the renderer shows one of these four sprites.
      out.push_back(static_cast<int>(renderer->sprite - frames));
    }
    return out;
  }
};

TEST_F(SpriteAnimatorFixture, LoopingWrapsAndAnnouncesEachLoop) {
  make(true);
  EXPECT_EQ(renderer->sprite, &frames[0]);  // shown at once
  EXPECT_EQ(shown(9, 0.25f), (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
  EXPECT_EQ(looped, 2);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(anim->isPlaying());
}

TEST_F(SpriteAnimatorFixture, OneShotHoldsTheLastFrameAndFinishesOnce) {
  make(false);
  EXPECT_EQ(shown(6, 0.25f), (std::vector<int>{1, 2, 3, 3, 3, 3}));
  EXPECT_EQ(finished, 1);  // when the last frame's time was over, at 1 s
  EXPECT_FALSE(anim->isPlaying());
  anim->Play();
  EXPECT_EQ(renderer->sprite, &frames[0]);
  shown(4, 0.25f);
  EXPECT_EQ(finished, 2);
}

TEST_F(SpriteAnimatorFixture, FrameIndexFollowsTimeAcrossUnevenFrames) {
  make(true, 10);
  // 0.35 s -> frame 3; 0.62 s -> frame 6; 1.05 s -> frame 0 of the second loop.
  engine.runFrame(0.35f);
  EXPECT_EQ(anim->frameIndex(), 3 % 4);
  engine.runFrame(0.27f);
  // Time left over within a frame carries on: 0.35 + 0.27 = 0.62 s is six whole frames, index 2.
  // Dropping the leftover 0.05 s would give 3 + 2 = 5, index 1.
  EXPECT_EQ(anim->frameIndex(), 6 % 4);
  engine.runFrame(0.2f);
  engine.runFrame(0.23f);
  EXPECT_EQ(anim->frameIndex(), 10 % 4);
}

TEST_F(SpriteAnimatorFixture, StopHoldsAndPausedTimeDoesNotAdvance) {
  make(true);
  shown(1, 0.25f);
  anim->Stop();
  EXPECT_EQ(shown(3, 0.25f), (std::vector<int>{1, 1, 1}));
  anim->Play();
  engine.setTimeScale(0);
  // Play starts again from frame 0 instead of going on from the held frame 1, and at time scale 0
  // it stays there.
  EXPECT_EQ(shown(2, 0.25f), (std::vector<int>{0, 0}));
  anim->useUnscaledTime = true;  // interface animations run on while paused
  EXPECT_EQ(shown(2, 0.25f), (std::vector<int>{1, 2}));
}

}  // namespace

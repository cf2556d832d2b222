// Presentation helpers: glitch texts, tweens that follow or ignore game time, frame stepping, fades of
// the mixer, toasts and pop-ups, settings switches and language stepping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/TweenModule.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiScreen.h"
#include "game/HelperScripts/Presentation/AnimationHandlers.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/HelperScripts/Presentation/TextGlitch.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Presentation/UiTweens.h"
#include "game/HelperScripts/Presentation/ValueDisplays.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Localization/LocalizedLabel.h"

namespace dl::test {
namespace {

// Drives the presentation components through real frames and checks the texts, positions, mixer
// levels and events that come out. A test hangs its entities under a shared canvas, sets their
// fields, places the root so that they all start together, and then runs time in steps of this
// length. The audio tests add an opened device to the same fixture. Frame stepping and the count
// of glitch codes are tested without it, as they need no scene.
constexpr float kDt = 1 / 60.f;

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiScreen::setSize(540, 960);
    engine.addModule<TweenModule>();
    setPrefs(engine, &values);
    // Gives the fixture two languages and a text with a {0} slot; the column names are the codes
    // that setLanguage takes.
    loc.loadCsv("key,en,de\nLANGUAGE_NAME,English,Deutsch\nHELLO,Hello,Hallo\nSCORE,Score {0},Punkte {0}\n", "test.csv");
    root = scene.createEntity("Canvas");
    root->addComponent<Canvas>();
  }
  void TearDown() override {
    // values is declared after engine and so is destroyed first; the engine must let go of it
    // before that.
    setPrefs(engine, nullptr);
  }
  // Returns an unplaced entity under the canvas. It starts when the test places root, after its
  // components and fields are set.
  Entity* child(const std::string& name) {
    Entity* e = scene.createEntity(name, root);
    e->addComponent<RectTransform>()->sizeDelta = {600, 120};
    return e;
  }
  void run(float seconds) {
    // The small tolerance stops rounding in the summed time from adding a frame: run(0.1f) gives 6
    // frames even if six steps add up to slightly less than 0.1.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.runFrame(kDt);
  }
  Engine engine;
  Scene& scene = engine.createScene("Presentation");
  MemoryPrefs values;  // what the persisted values write to
  Localization& loc = localization(engine);  // saves its language in the engine's in-memory store
  Entity* root = nullptr;
};

// ---------------------------------------------------------------- glitch

TEST(GlitchSteps, CountsCodesBeforeTheText) {
  struct Case { float time; int steps; };
  // The counts fit one code per 0.05 s, rounded up and at least one: 0.12 / 0.05 = 2.4 gives 3,
  // and a time of 0 still gives 1.
  for (auto c : {Case{0.4f, 8}, Case{0.3f, 6}, Case{0.05f, 1}, Case{0, 1}, Case{0.12f, 3}})
    EXPECT_EQ(glitchSteps(c.time), c.steps) << c.time;
  std::string code = RandomizeTextEffectController::GenerateCode(12);
  EXPECT_EQ(code.size(), 12u);
  EXPECT_EQ(code.find_first_not_of(RandomizeTextEffectController::kAlphabet), std::string::npos);
}

TEST_F(PresentationTest, GlitchEndsOnTheNewestTextAlsoWhilePaused) {
  Entity* e = child("Title");
  auto* label = e->addComponent<Label>();
  auto* fx = e->addComponent<RandomizeTextEffectController>();
  engine.place(*root);
  engine.setTimeScale(0);  // real-time waits ignore the pause
  fx->SetText("", 0.4f);
  run(2 * kDt);
  EXPECT_EQ(label->text.size(), 1u);  // one random character for an empty text
  run(0.6f);
  // An empty text settles as a single space, not as an empty label.
  EXPECT_EQ(label->text, " ");
  fx->SetText("FIRST", 0.4f);
  run(0.1f);
  // Arrives 0.1 s into the first glitch. Six characters show that the new text sets the length
  // from now on, and the last wait is long enough that the older run would have put FIRST back if
  // it were still going.
  fx->SetText("SECOND", 0.4f);
  run(0.2f);
  EXPECT_EQ(label->text.size(), 6u);
  EXPECT_NE(label->text, "FIRST");
  run(0.5f);
  EXPECT_EQ(label->text, "SECOND");
}

TEST_F(PresentationTest, LocalizedLabelFollowsTheLanguageAndGlitches) {
  Entity* e = child("Hello");
  auto* label = e->addComponent<Label>();
  e->addComponent<LocalizedLabel>()->key = "HELLO";
  e->addComponent<RandomizeTextEffectController>();
  engine.place(*root);
  // The label passes its text through the glitch component, so it is read after the random codes
  // have run out.
  run(0.6f);
  EXPECT_EQ(label->text, "Hello");
  loc.setLanguage("de");
  run(0.6f);
  EXPECT_EQ(label->text, "Hallo");
}

// ---------------------------------------------------------------- tweens

TEST_F(PresentationTest, ErrorShakeIgnoresASecondCallUntilItEnds) {
  Entity* e = child("Shake");
  auto* shake = e->addComponent<ErrorTween>();
  shake->errorTime = 0.5f;
  shake->shakeAmount = 10;
  engine.place(*root);
  shake->ErrorShake();
  run(0.1f);
  float mid = e->localRotation();
  EXPECT_NE(mid, 0);
  shake->ErrorShake();  // ignored: the shake keeps its course
  EXPECT_TRUE(shake->isPunched);
  // 0.6 s after the first call the 0.5 s shake is over, the flag is cleared and the rotation is
  // back at 0, so the next call starts a new shake.
  run(0.5f);
  EXPECT_FALSE(shake->isPunched);
  EXPECT_NEAR(e->localRotation(), 0, 1e-3f);
  shake->ErrorShake();
  EXPECT_TRUE(shake->isPunched);
}

TEST_F(PresentationTest, ScreenCoverFinishedEarlySlidesOutFromWhereItIs) {
  Entity* e = child("Cover");
  auto* cover = e->addComponent<FadeScreenTween>();
  cover->totalFadeTime = 1;
  cover->outOfScreenPosition = 2000;
  std::vector<std::string> heard;
  // Added before placing, since the cover starts to move as soon as it is placed.
  auto sub = cover->fadeEvents.add([&](const std::string& s) { heard.push_back(s); });
  engine.place(*root);
  run(0.25f);
  auto* rt = e->getComponent<RectTransform>();
  float y = rt->anchoredPosition.y;
  EXPECT_GT(y, -2000);
  EXPECT_LT(y, 0);
  // After 0.25 s the cover is still between its start at -2000 and the covered position at 0. It
  // must leave from there without a jump.
  cover->FinishFade();
  run(kDt);
  EXPECT_GT(rt->anchoredPosition.y, y);  // upwards, from where it was
  run(0.6f);
  EXPECT_NEAR(rt->anchoredPosition.y, 2000, 1e-2f);
  // The cover was finished before it reached 0, so the closing event is the single one heard.
  EXPECT_EQ(heard, std::vector<std::string>{"FADEDONE"});
}

TEST_F(PresentationTest, SlidesRunWhilePausedAndThePulseFollowsGameTime) {
  Entity* a = child("Slide");
  auto* in = a->addComponent<FadeInTween>();
  in->startPosition = -500;
  in->time = 0.3f;  // the default flash ease must still end on the target
  Entity* b = child("Pulse");
  auto* pulse = b->addComponent<SelectedTween>();
  pulse->scaleTime = 0.3f;
  // Set before placing, so the slide starts and ends while game time stands still.
  engine.setTimeScale(0);
  engine.place(*root);
  pulse->SelectUp();
  run(0.5f);
  EXPECT_NEAR(a->getComponent<RectTransform>()->anchoredPosition.x, 0, 1e-3f);
  // The pulse was started during the pause but has not moved; it grows to 1.3 once the time scale
  // is back at 1.
  EXPECT_FLOAT_EQ(b->localScale().x, 1);
  engine.setTimeScale(1);
  run(0.5f);
  EXPECT_NEAR(b->localScale().x, 1.3f, 1e-3f);
}

// ---------------------------------------------------------------- frames

TEST(AnimationFrames, StepsWrapAndAnnounceTheLoop) {
  std::vector<Sprite> frames(4);
  struct Case { bool reverse; std::vector<int> shown; };
  // GetSprite advances the index before it picks, so a start at 0 shows frame 1 first. In reverse
  // the index still counts up and the picture is mirrored: index 1 of 4 shows frame 3 - 1 = 2.
  for (auto c : {Case{false, {1, 2, 3, 0, 1}}, Case{true, {2, 1, 0, 3, 2}}}) {
    SingleAnimationSettings s;
    for (auto& f : frames) s.sprites.push_back(&f);
    s.reverse = c.reverse;
    s.hasEndEvent = true;
    int loops = 0, ends = 0, index = 0;
    auto a = s.OnFinishedLoop.add([&] { ++loops; });
    auto b = s.OnEndEvent.add([&] { ++ends; });
    std::vector<int> shown;
    // The settings hold pointers into frames, so subtracting its start address gives back the
    // frame number.
    for (int i = 0; i < 5; ++i) shown.push_back(static_cast<int>(s.GetSprite(index) - frames.data()));
    EXPECT_EQ(shown, c.shown);
    // Five steps over four frames pass the end once, hence one call of each event.
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(ends, 1);
  }
}

TEST(AnimationFrames, GlitchLoopsAlternateAtChanceOne) {
  Engine engine;  // its random numbers decide the glitch
  Sprite n0, n1, g0, g1;
  SingleAnimationWithGlitchEffectSettings s;
  s.normalLoopSprites = {&n0, &n1};
  s.glitchLoopSprites = {&g0, &g1};
  int index = 0;
  std::vector<Sprite*> shown;
  // Six calls on loops of two frames wrap at the second, fourth and sixth call, and each wrap
  // changes the loop that plays next.
  for (int i = 0; i < 6; ++i) shown.push_back(s.GetSprite(index));
  // The wrap shows frame 0 of the loop it leaves, then the other loop plays.
  EXPECT_EQ(shown, (std::vector<Sprite*>{&n1, &n0, &g1, &g0, &n1, &n0}));
}

// ---------------------------------------------------------------- audio

class PresentationAudio : public PresentationTest {
 protected:
  void SetUp() override {
    // The base setup comes first; hiding it without this call would leave the audio tests without
    // tweens, preferences and a canvas.
    PresentationTest::SetUp();
    device.open(true);
  }
  void TearDown() override {
    PresentationTest::TearDown();
  }
  // Reads a mixer parameter in decibels, where 0 is full level and -80 is what these tests treat
  // as silence.
  float db(const char* p) {
    float v = 0;
    device.mixer().getFloat(p, &v);
    return v;
  }
  AudioDevice& device = engine.system<AudioDevice>();
};

TEST_F(PresentationAudio, ZeroDurationFadeOnlyCallsBack) {
  Entity* e = child("Fader");
  auto* host = e->addComponent<AnimatorEventActivator>();  // any component owns the routine
  engine.place(*root);
  device.mixer().setFloat("Volume", -6);
  bool done = false;
  // The callback runs inside startRoutine, before any frame. The level stays at -6 and does not
  // jump to the target of 1, which would be 0 dB.
  host->startRoutine(SoundMixer::StartFade(&device.mixer(), "Volume", 0, 1, [&] { done = true; }));
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(db("Volume"), -6);
}

TEST_F(PresentationAudio, SwitchOffFadesToSilenceWhilePaused) {
  PlayerPrefIntVariable sw;
  sw.ID = "PresentationSound";
  sw.SetValue(1);
  Entity* e = child("Mixer");
  auto* m = e->addComponent<SoundMixer>();
  m->masterState = &sw;
  engine.setTimeScale(0);
  engine.place(*root);
  run(0.5f);
  EXPECT_NEAR(db("Volume"), 0, 1e-3f);
  sw.SetValue(0);
  // A sample at 0.2 s lies strictly between the two ends, which tells a fade from a jump; by 0.5 s
  // it has arrived.
  run(0.2f);
  EXPECT_LT(db("Volume"), -1);
  EXPECT_GT(db("Volume"), -80);
  run(0.3f);
  EXPECT_NEAR(db("Volume"), -80, 0.01f);
}

TEST_F(PresentationAudio, EffectOnAPausedScreenKeepsThePause) {
  Entity* e = child("Sfx");
  e->addComponent<AudioEmitter>();
  auto* player = e->addComponent<SoundEffectPlayer>();
  engine.place(*root);
  SingleAudioHolder none;  // no clip: plays nothing
  engine.setTimeScale(0);
  player->PlayEffect(&none);
  player->PlayEffect(nullptr);
  EXPECT_FALSE(e->getComponent<AudioEmitter>()->isPlaying());
  // Playing an effect must not start game time again on a paused screen.
  EXPECT_EQ(engine.time().timeScale, 0);
}

TEST_F(PresentationAudio, MasterAndMusicFollowTheSavedLevels) {
  PlayerPrefIntVariable sw;
  sw.ID = "PresentationSoundLevels";
  sw.SetValue(1);
  PlayerPrefFloatVariable master, music;
  master.ID = "PresentationMasterLevel";
  master.SetValue(0.5f);
  music.ID = "PresentationMusicLevel";
  music.SetValue(0.25f);
  Entity* e = child("Mixer");
  auto* m = e->addComponent<SoundMixer>();
  m->masterState = &sw;
  m->volumeLevel = &master;
  Entity* song = child("Music");
  song->addComponent<BackgroundMusic>()->musicLevel = &music;
  // Starts the music at silence, so the level checked below must come from the component raising
  // it.
  device.mixer().setFloat("BackgroundVolume", -80);
  engine.place(*root);
  run(0.5f);
  // A linear level becomes 20 * log10(level) decibels: 0.5 gives -6.02 and 0.25 gives -12.04.
  EXPECT_NEAR(db("Volume"), -6.02f, 0.05f);
  EXPECT_NEAR(db("BackgroundVolume"), -12.04f, 0.05f);
  master.SetValue(1);  // a settings slider moved: the level follows
  music.SetValue(1);
  run(0.5f);
  EXPECT_NEAR(db("Volume"), 0, 0.01f);
  EXPECT_NEAR(db("BackgroundVolume"), 0, 0.01f);
  sw.SetValue(0);  // the switch still wins over the level
  run(0.5f);
  EXPECT_NEAR(db("Volume"), -80, 0.01f);
}

TEST_F(PresentationAudio, AOneShotOutlivesItsEntity) {
  // Half a second of sound, with two samples per time step for stereo.
  device.addClip("ring", std::vector<int16_t>(size_t(0.5 * kAudioSampleRate) * 2, 1000));
  Entity* e = child("Coin");
  auto* emitter = e->addComponent<AudioEmitter>();
  emitter->clip = "ring";
  engine.place(*root);
  emitter->PlayOnce();
  EXPECT_EQ(device.playingVoiceCount(), 1);
  e->destroy();
  run(0.1f);
  device.update(0.1f);
  EXPECT_EQ(device.playingVoiceCount(), 1);  // rings out after the coin is gone
  // Together with the earlier 0.1 s this passes the clip's length of 0.5 s, so the voice has
  // ended.
  device.update(0.5f);
  EXPECT_EQ(device.playingVoiceCount(), 0);
}

// ---------------------------------------------------------------- toasts and pop-ups

TEST_F(PresentationTest, ASecondToastSpawnerRemovesItself) {
  Entity* a = scene.createEntity("SpawnerA");
  auto* first = a->addComponent<ToastPopUpSpawner>();
  engine.place(*a);
  Entity* b = scene.createEntity("SpawnerB");
  b->addComponent<ToastPopUpSpawner>();
  engine.place(*b);
  // A handle reads as null once its entity is destroyed, where a plain pointer would dangle.
  Handle<Entity> second(b);
  run(kDt);
  EXPECT_EQ(ToastPopUpSpawner::instance(), first);
  EXPECT_EQ(second.get(), nullptr) << "the second spawner destroys its entity";
  EXPECT_EQ(first->Instantiate("x", ToastPopUpSpawner::eToastType::RED), nullptr);  // no template: logged
  a->destroy();
  run(kDt);
  EXPECT_EQ(ToastPopUpSpawner::instance(), nullptr);
}

TEST_F(PresentationTest, PopUpAnsweredEarlyEndsTheWaitAtOnce) {
  Entity* e = child("Popup");
  auto* popup = e->addComponent<AcceptPopUpController>();
  auto* waiter = child("Waiter")->addComponent<AnimatorEventActivator>();
  engine.place(*root);
  popup->Accept();
  bool finished = false;
  // The lambda captures nothing and takes pointers instead: a coroutine keeps copies of its
  // parameters, but captures live in the lambda object, which may be gone when the routine
  // resumes.
  auto wait = [](AcceptPopUpController* p, bool* out) -> Routine {
    co_await p->DoYouAccept();
    *out = true;
  };
  // The answer is already there, so the routine runs to its end inside this call, without a frame.
  // It belongs to another entity than the pop-up, which is destroyed soon after.
  waiter->startRoutine(wait(popup, &finished));
  EXPECT_TRUE(finished);
  EXPECT_TRUE(popup->response);
  Handle<Entity> shown(e);
  run(0.2f);
  EXPECT_EQ(shown.get(), nullptr);  // DestroyOnReponse, 0.1 s later
}

// ---------------------------------------------------------------- value displays and settings

TEST_F(PresentationTest, SwitchReadsAnythingButOneAsOff) {
  std::vector<std::pair<std::string, float>> events;
  setDesignEventSink([&](const std::string& id, float v) { events.push_back({id, v}); });
  PlayerPrefIntVariable sw;
  sw.ID = "PresentationMusic";
  sw.SetValue(2);
  Entity* e = child("Switch");
  auto* img = e->addComponent<Image>();
  auto* s = e->addComponent<BoolButtonColorChanger>();
  s->isTrue = &sw;
  engine.place(*root);
  EXPECT_FALSE(s->isOn());
  EXPECT_FLOAT_EQ(img->color.r, s->falseColor.r);
  // From 2 the first click goes to 1, as from any other off value, and the second goes to 0.
  s->OnClick();
  // The fallback of -1 would show up here if the click had not reached the store.
  EXPECT_EQ(values.getInt("PresentationMusic", -1), 1);
  EXPECT_FLOAT_EQ(img->color.g, s->trueColor.g);
  s->OnClick();
  EXPECT_EQ(sw.value, 0);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "SETTINGS:PresentationMusic");
  EXPECT_EQ(events[1].second, 0);
  // The sink refers to the local events list, so it is cleared before that list goes out of scope.
  setDesignEventSink({});
  e->destroy();  // before the switch's value goes out of scope: the switch reads it when disabled
  run(kDt);
}

TEST_F(PresentationTest, LanguageStepsSendTheEventOnlyOnAWrap) {
  // Loaded before placing, because the button has its count of languages from the moment it
  // starts.
  loc.loadCsv("key,en,de,fr\nBYE,Bye,Tschuess,Salut\n", "three.csv");
  std::vector<std::pair<std::string, float>> events;
  setDesignEventSink([&](const std::string& id, float v) { events.push_back({id, v}); });
  auto* b = child("Lang")->addComponent<LanguageButton>();
  engine.place(*root);
  ASSERT_EQ(b->nmbrOfLanguages, 3);
  struct Step { bool prev; std::string lang; size_t events; };
  // StepToPrevLanguage moves forward through en, de, fr and wraps to en; StepToNextLanguage goes
  // the other way, so its first step from en wraps to fr. The events carry the index landed on: 0
  // for en, 2 for fr.
  const Step steps[] = {{true, "de", 0}, {true, "fr", 0}, {true, "en", 1}, {false, "fr", 2}, {false, "de", 2}};
  for (auto& s : steps) {
    if (s.prev) b->StepToPrevLanguage(); else b->StepToNextLanguage();
    EXPECT_EQ(loc.currentLanguage(), s.lang);
    EXPECT_EQ(events.size(), s.events);
  }
  EXPECT_EQ(events[0].second, 0);
  EXPECT_EQ(events[1].second, 2);
  setDesignEventSink({});
}

TEST_F(PresentationTest, ValueLabelsFormatTheirValues) {
  FloatVariable f;
  Entity* a = child("Float");
  auto* la = a->addComponent<Label>();
  auto* ua = a->addComponent<UpdateUI>();
  ua->valueVar = &f;
  ua->prefix = "x";
  Entity* b = child("Int");
  auto* lb = b->addComponent<Label>();
  b->addComponent<UpdateUIFloatToInt>()->valueVar = &f;
  engine.place(*root);
  struct Case { float v; const char* general; const char* truncated; };
  // The whole-number label cuts towards zero: -2.7 shows -2, where rounding down would show -3,
  // and 9.99 shows 9. The general format drops needless decimals, so 3 shows as "3".
  for (auto c : {Case{-2.7f, "x-2.7", "-2"}, Case{3, "x3", "3"}, Case{0.5f, "x0.5", "0"}, Case{9.99f, "x9.99", "9"}}) {
    f.SetValue(c.v);
    run(kDt);
    EXPECT_EQ(la->text, c.general);
    EXPECT_EQ(lb->text, c.truncated);
  }
}

TEST_F(PresentationTest, FormattedFillerKeepsItsNumbersAcrossLanguages) {
  Entity* e = child("Score");
  auto* label = e->addComponent<Label>();
  e->addComponent<LocalizedLabel>()->key = "SCORE";
  auto* filler = e->addComponent<LocalizedFormattedTextFiller>();
  engine.place(*root);
  // An empty value leaves the slot {0} in the text as it is.
  filler->FormatTextObject(std::any{});  // ignored
  EXPECT_EQ(label->text, "Score {0}");
  filler->FormatTextObject(42);
  EXPECT_EQ(label->text, "Score 42");
  // No frame runs before the check, so the change of language must fill the new text at once with
  // the remembered 42.
  loc.setLanguage("de");
  EXPECT_EQ(label->text, "Punkte 42");
}

}  // namespace
}  // namespace dl::test

// The clip synthesizer on the game's own parameter files and on broken ones.
#include "tools/synth/SynthCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace dl::synth {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// An empty DL_SOURCE_DIR counts as unset, so it does not turn into an empty path.
fs::path sourceDir() {
  if (const char* e = std::getenv("DL_SOURCE_DIR"); e && *e) return e;
  return fs::current_path();  // tests run from the source tree
}

// The magnitude is taken as int because -32768 has no positive counterpart in 16 bits. An empty
// clip gives 0.
int peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

// Keyed by file stem: the map sorts the names, so the test order does not depend on how the
// directory lists its files. A file that is not valid JSON throws out of here and fails the test.
std::map<std::string, json> contentDocuments() {
  std::map<std::string, json> docs;
  for (const auto& f : fs::directory_iterator(sourceDir() / "content/audio"))
    if (f.path().extension() == ".json") docs[f.path().stem().string()] = json::parse(std::ifstream(f.path()));
  return docs;
}

TEST(Synth, EveryContentClipIsAudibleUnclippedDistinctAndReproducible) {
  auto docs = contentDocuments();
  ASSERT_GE(docs.size(), 19u);
  std::vector<std::vector<int16_t>> all;
  // Each clip is compared with the ones kept so far, which covers every pair once.
  for (const auto& [name, doc] : docs) {
    SCOPED_TRACE(name);
    std::vector<int16_t> s = render(doc);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.size() % 2, 0u);  // whole stereo frames
    double seconds = double(s.size() / 2) / kSampleRate;
    bool loop = doc.value("kind", "effect") == "loop";
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, loop ? 12.0 : 2.0);
    EXPECT_GT(peak(s), 8000);   // clearly audible
    EXPECT_LT(peak(s), 32200);  // headroom: nothing hits full scale
    EXPECT_EQ(render(doc), s);  // the same document gives the same bytes
    if (loop) {
      // Samples alternate left and right, so the seam compares s[0] with s[n - 2] and s[1] with
      // s[n - 1]. The limit allows an ordinary step of the waveform but not a jump.
      size_t n = s.size();  // the last frame runs straight on into the first
      EXPECT_LT(std::abs(int(s[0]) - int(s[n - 2])), 2500);
      EXPECT_LT(std::abs(int(s[1]) - int(s[n - 1])), 2500);
    } else {
      EXPECT_EQ(s.front(), 0);  // a one-shot never starts or stops with a click
      EXPECT_EQ(s.back(), 0);
    }
    for (const auto& other : all) EXPECT_NE(s, other);
    // The move comes last because it empties s.
    all.push_back(std::move(s));
  }
}

TEST(Synth, WavImageHasTheCanonicalHeader) {
  // Two stereo frames of 16-bit samples are 8 data bytes after the 44-byte header. Multi-byte
  // fields are little-endian, so 44100 is stored as 68, 172, 0: 68 + 172 * 256.
  std::vector<int16_t> s = {0, 0, 100, -100};
  std::vector<uint8_t> w = dl::encodeWav(s);
  ASSERT_EQ(w.size(), 44u + 8u);
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(w[22], 2);                                 // stereo
  EXPECT_EQ(w[24] | (w[25] << 8) | (w[26] << 16), 44100);
  EXPECT_EQ(w[34], 16);                                // bits per sample
}

TEST(Synth, MalformedDocumentsNameWhatIsWrong) {
  // A small valid document has to render first; otherwise the cases below could fail for a reason
  // they all share.
  const json ok = json::parse(R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]})");
  ASSERT_FALSE(render(ok).empty());
  struct Case { const char* doc; const char* mentions; } cases[] = {
      {R"([1, 2])", "must be an object"},
      {R"({"layers": [{"freq": 440}]})", "\"duration\" is missing"},
      {R"({"duration": 0.1})", "\"layers\""},
      {R"({"duration": 0.1, "layers": [{"wave": "sine", "frq": 440}]})", "unknown key \"frq\""},
      {R"({"duration": 0.1, "layers": [{"wave": "sine"}]})", "layers[0]: \"freq\" is missing"},
      {R"({"duration": 0.1, "layers": [{"wave": "organ", "freq": 440}]})", "\"wave\""},
      {R"({"duration": -1, "layers": [{"freq": 440}]})", "\"duration\""},
      {R"({"duration": 0.1, "layers": [{"freq": "high"}]})", "\"freq\" must be a number"},
      {R"({"duration": 0.1, "peak": 2, "layers": [{"freq": 440}]})", "\"peak\""},
      {R"({"kind": "song", "duration": 0.1})", "\"kind\""},
      {R"({"kind": "loop", "instruments": {}, "tracks": [{"instrument": "x", "notes": [60]}]})", "no instrument named \"x\""},
      {R"({"kind": "loop", "instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": [200]}]})", "MIDI"},
      {R"({"kind": "loop", "instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": []}]})", "\"notes\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    // Only ParameterError is caught. Any other exception leaves the loop and fails the test, so
    // bad input must be turned into this type with a message that names the key.
    try {
      render(json::parse(c.doc));
      ADD_FAILURE() << "rendered";
    } catch (const ParameterError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// One step lasts 0.125 s, so "every": 4 puts hits at 0, 0.5, 1 and 1.5 s, and the two notes take
// turns: 69, rest, 69, rest.
TEST(Synth, LoopLengthFollowsTempoAndSteps) {
  json doc = json::parse(R"({"kind": "loop", "bpm": 120, "stepsPerBeat": 4, "steps": 16,
    "instruments": {"a": {"wave": "triangle", "freq": 440}}, "tracks": [{"instrument": "a", "every": 4, "notes": [69, null]}]})");
  std::vector<int16_t> s = render(doc);
  EXPECT_EQ(s.size() / 2, size_t(2.0 * kSampleRate));  // 16 sixteenths at 120 bpm = 2 s
  EXPECT_GT(peak(s), 8000);
  // The rest (every other hit) stays silent: steps 4-7 carry nothing.
  std::vector<int16_t> rest(s.begin() + 2 * (kSampleRate / 2 + 2000), s.begin() + 2 * kSampleRate);
  // The window opens 2000 frames after the rest begins, leaving room for the first note's tail,
  // and ends where the next note starts. The limit is 200 rather than 0 to allow a faint
  // remainder.
  EXPECT_LT(peak(rest), 200);
}

}  // namespace
}  // namespace dl::synth

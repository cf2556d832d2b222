/*
 * Renders a JSON description of a sound into interleaved 16-bit stereo samples. render chooses
 * between a one-shot effect and a loop of note tracks; both turn their descriptions into Layer
 * values, let play mix them into one floating-point Buffer, and leave the final level to toPcm.
 * Bad input ends in a ParameterError thrown through fail, with the place in the document named.
 * Noise is seeded from the document, so rendering it again repeats the same noise.
 */
#include "tools/synth/SynthCore.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

namespace dl::synth {
namespace {
using json = nlohmann::json;
constexpr double kTau = 6.283185307179586;

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ParameterError(where + ": " + what); }

// Refuses unknown keys, so a misspelt one is reported instead of silently leaving its default in
// force. It also makes sure that the value is an object before the readers look up keys in it.
void onlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
  if (!j.is_object()) fail(where, "must be an object");
  std::set<std::string> allowed(keys.begin(), keys.end());
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.count(it.key())) fail(where, "unknown key \"" + it.key() + "\"");
}

// The bounds are inclusive and apply to given values alone. The fallback is returned unchecked,
// which lets -1 mean "not given" for a key whose smallest allowed value is above zero.
double number(const json& j, const std::string& where, const char* key, double fallback, double lo, double hi) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi)
    fail(where, std::string("\"") + key + "\" = " + v.dump() + " lies outside [" + json(lo).dump() + ", " + json(hi).dump() + "]");
  return d;
}

std::string text(const json& j, const std::string& where, const char* key, const std::string& fallback,
                 std::initializer_list<const char*> choices) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_string()) fail(where, std::string("\"") + key + "\" must be a text");
  std::string s = v.get<std::string>();
  for (const char* c : choices)
    if (s == c) return s;
  fail(where, std::string("\"") + key + "\" = \"" + s + "\" is not one of the known values");
}

// Deterministic white noise (xorshift32), seeded per layer from the document's seed.
struct Noise {
  uint32_t s;
  // Zero would stay zero through all the shifts and xors, so a zero seed is replaced.
  explicit Noise(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Maps the 32-bit state onto -1 to 1; the largest state, 4294967295, gives exactly 1.
    return float(double(s) / 2147483647.5 - 1.0);
  }
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One sound: an oscillator or noise through a pitch sweep, an envelope, saturation and a filter.
struct Layer {
  Wave wave = Wave::Sine;
  // A negative length, freqEnd, sweepTime, decay or cutoffEnd was not given. The length is settled
  // by the code that calls play; play and envelope replace the others when the layer sounds.
  double start = 0, length = -1;
  double freq = 440, freqEnd = -1, sweepTime = -1;
  bool expSweep = true;
  // Gains of the base pitch, its double, its triple and so on; play uses them for sine layers
  // alone.
  std::vector<double> harmonics{1.0};
  double attack = 0.005, hold = 0, decay = -1;  // decay: time constant of the exponential fall
  double gain = 1, pan = 0.5, drive = 0;
  int filter = 0;  // 0 none, 1 low-pass, 2 high-pass
  // Not a frequency but the share of the way the filter moves toward its input at each sample, up
  // to 1.
  double cutoff = 1, cutoffEnd = -1;
};

// Effects set needsPitch because a layer sounds at its own frequency. Loop instruments may leave
// "freq" out, since their notes decide the pitch.
Layer parseLayer(const json& j, const std::string& where, bool needsPitch) {
  onlyKeys(j, where, {"wave", "start", "length", "freq", "freqEnd", "sweepTime", "sweep", "harmonics", "attack",
                      "hold", "decay", "gain", "pan", "drive", "filter", "cutoff", "cutoffEnd", "description"});
  Layer l;
  static const std::map<std::string, Wave> waves = {
      {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
  // The lookup cannot miss as long as the choices listed here and the table hold the same names; a
  // new wave has to be added to both.
  l.wave = waves.at(text(j, where, "wave", "sine", {"sine", "triangle", "square", "saw", "noise"}));
  l.start = number(j, where, "start", 0, 0, 60);
  l.length = number(j, where, "length", -1, 0.001, 60);
  if (needsPitch && l.wave != Wave::Noise && !j.contains("freq")) fail(where, "\"freq\" is missing");
  l.freq = number(j, where, "freq", 440, 1, 20000);
  l.freqEnd = number(j, where, "freqEnd", -1, 1, 20000);
  l.sweepTime = number(j, where, "sweepTime", -1, 0.001, 60);
  l.expSweep = text(j, where, "sweep", "exp", {"exp", "linear"}) == "exp";
  if (j.contains("harmonics")) {
    const json& h = j.at("harmonics");
    if (!h.is_array() || h.empty() || h.size() > 16) fail(where, "\"harmonics\" must be a list of 1 to 16 gains");
    // Given gains replace the default single 1.0 instead of following it.
    l.harmonics.clear();
    for (const json& g : h) {
      if (!g.is_number()) fail(where, "\"harmonics\" must hold numbers");
      l.harmonics.push_back(g.get<double>());
    }
  }
  l.attack = number(j, where, "attack", 0.005, 0, 10);
  l.hold = number(j, where, "hold", 0, 0, 60);
  l.decay = number(j, where, "decay", -1, 0.0005, 60);
  l.gain = number(j, where, "gain", 1, 0, 4);
  l.pan = number(j, where, "pan", 0.5, 0, 1);
  l.drive = number(j, where, "drive", 0, 0, 20);
  std::string f = text(j, where, "filter", "none", {"none", "lowpass", "highpass"});
  l.filter = f == "lowpass" ? 1 : f == "highpass" ? 2 : 0;
  l.cutoff = number(j, where, "cutoff", 1, 0.0005, 1);
  l.cutoffEnd = number(j, where, "cutoffEnd", -1, 0.0005, 1);
  return l;
}

struct Buffer {
  explicit Buffer(size_t frames, bool wraps) : left(frames, 0.0f), right(frames, 0.0f), wrap(wraps) {}
  void add(size_t i, double v, double pan) {  // equal-power pan, 0 = left
    // A loop folds late samples back to its start, while a one-shot drops what lies past its end.
    if (wrap) i %= left.size();
    else if (i >= left.size()) return;
    // At the centre, 0.5, both sides get about 0.707; the squares of the two factors add up to 1
    // at any position.
    left[i] += float(v * std::cos(pan * kTau / 4));
    right[i] += float(v * std::sin(pan * kTau / 4));
  }
  std::vector<float> left, right;
  bool wrap;
};

// Holds the end value once `time` has passed. The exponential form needs both ends above zero,
// which the ranges in parseLayer ensure. Halfway from 880 to 220 it gives 440, the linear form
// 550.
double sweep(double from, double to, double t, double time, bool exponential) {
  double u = std::min(1.0, t / time);
  return exponential ? from * std::pow(to / from, u) : from + (to - from) * u;
}

double envelope(const Layer& l, double t, double length) {
  if (t < l.attack) return l.attack > 0 ? t / l.attack : 1.0;
  if (t < l.attack + l.hold) return 1.0;
  double tau = l.decay > 0 ? l.decay : length;
  return std::exp(-(t - l.attack - l.hold) / tau);
}

double waveform(Wave w, double phase) {  // phase in cycles
  // Keeps the fraction of a cycle, so the phase may grow without limit. The triangle starts at 1,
  // crosses 0 at a quarter and reaches -1 at the half.
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
    case Wave::Saw: return 2 * p - 1;
    // Has no phase to follow; play draws noise from its generator instead.
    case Wave::Noise: return 0;
  }
  return 0;
}

// Plays one layer into the buffer from `at` seconds, at `freqScale` times its pitch.
void play(Buffer& b, const Layer& l, double at, double length, double freqScale, double gain, double pan, Noise& noise) {
  const size_t first = size_t(std::llround(at * kSampleRate));
  const size_t count = size_t(std::llround(length * kSampleRate));
  const double f0 = l.freq * freqScale;
  const double f1 = (l.freqEnd > 0 ? l.freqEnd : l.freq) * freqScale;
  // Pitch and filter cutoff share this time; unless given, it is the whole length.
  const double sweepTime = l.sweepTime > 0 ? l.sweepTime : length;
  const double c0 = l.cutoff, c1 = l.cutoffEnd > 0 ? l.cutoffEnd : l.cutoff;
  // Dividing by this keeps an input of 1 at 1 after saturation, while smaller values are lifted:
  // with a drive of 2, 0.5 becomes about 0.79.
  const double norm = l.drive > 0 ? std::tanh(l.drive) : 1.0;
  double phase = 0, low = 0;
  for (size_t k = 0; k < count; ++k) {
    double t = double(k) / kSampleRate;
    double hz = sweep(f0, f1, t, sweepTime, l.expSweep);
    // The phase is summed step by step. Computing it as frequency times time would make it run at
    // the wrong rate while the pitch sweeps.
    phase += hz / kSampleRate;
    double v = 0;
    if (l.wave == Wave::Noise) {
      v = noise.next();
    } else if (l.wave == Wave::Sine) {
      for (size_t h = 0; h < l.harmonics.size(); ++h) v += l.harmonics[h] * std::sin(kTau * double(h + 1) * phase);
    } else {
      v = waveform(l.wave, phase);
    }
    if (l.drive > 0) v = std::tanh(l.drive * v) / norm;
    if (l.filter) {
      // The cutoff moves exponentially even when the pitch sweep is linear.
      double c = sweep(c0, c1, t, sweepTime, true);
      // `low` follows the input and what it misses is the high-pass output. At a cutoff of 1 the
      // low-pass passes its input unchanged and the high-pass gives zero.
      low += c * (v - low);
      v = l.filter == 1 ? low : v - low;
    }
    // The envelope comes after saturation and filter, so fading changes the loudness without
    // changing how strongly the sound is driven.
    b.add(first + k, v * envelope(l, t, length) * l.gain * gain, pan);
  }
}

double peakOf(const Buffer& b) {
  double p = 0;
  for (size_t i = 0; i < b.left.size(); ++i) p = std::max({p, double(std::fabs(b.left[i])), double(std::fabs(b.right[i]))});
  return p;
}

// Brings the loudest sample of either channel to `peak`, so layer gains set the balance between
// layers and not the final loudness. A mix peaking at 2.8 with a peak of 0.7 is scaled by 0.25; a
// silent one gets 0 instead of a division by zero.
std::vector<int16_t> toPcm(const Buffer& b, double peak, bool fadeEdges) {
  double p = peakOf(b);
  double scale = p > 0 ? peak / p : 0;
  size_t n = b.left.size();
  // At most a quarter of the sound is faded out. Under 4 samples this is 0, and the fade-out below
  // is then skipped, so nothing is divided by it.
  size_t edge = std::min<size_t>(64, n / 4);
  std::vector<int16_t> out(n * 2);
  for (size_t i = 0; i < n; ++i) {
    double g = scale;
    if (fadeEdges) {  // a one-shot never starts or stops with a click
      if (i < 8) g *= double(i) / 8.0;
      // Reaches exactly 0 on the last sample.
      if (n - i <= edge) g *= double(n - i - 1) / double(edge);
    }
    out[2 * i] = int16_t(std::lround(std::clamp(b.left[i] * g, -1.0, 1.0) * 32767.0));
    out[2 * i + 1] = int16_t(std::lround(std::clamp(b.right[i] * g, -1.0, 1.0) * 32767.0));
  }
  return out;
}

std::vector<int16_t> renderEffect(const json& d) {
  onlyKeys(d, "effect", {"description", "kind", "duration", "peak", "seed", "layers"});
  double duration = number(d, "effect", "duration", 0, 0.005, 30);
  // The fallback of 0 above lies outside the allowed range and serves only until this check
  // rejects a missing duration.
  if (!d.contains("duration")) fail("effect", "\"duration\" is missing");
  double peak = number(d, "effect", "peak", 0.7, 0.05, 0.98);
  auto seed = uint32_t(number(d, "effect", "seed", 1, 0, 4294967295.0));
  if (!d.contains("layers") || !d["layers"].is_array() || d["layers"].empty()) fail("effect", "\"layers\" must be a non-empty list");
  Buffer b(size_t(std::llround(duration * kSampleRate)), false);
  int index = 0;
  for (const json& lj : d["layers"]) {
    std::string where = "layers[" + std::to_string(index) + "]";
    Layer l = parseLayer(lj, where, true);
    // A generator per layer, seeded by its position: appending a layer leaves the noise of the
    // earlier ones as it was, while reordering changes it. The unsigned arithmetic wraps by
    // definition.
    Noise noise(seed * 2654435761u + uint32_t(index) * 40503u + 1u);
    // Without its own length a layer fills the rest of the effect: starting at 0.3 of 1 second it
    // lasts 0.7. One that starts at or after the end has nothing left and is skipped.
    double length = l.length > 0 ? l.length : duration - l.start;
    if (length > 0) play(b, l, l.start, length, 1.0, 1.0, l.pan, noise);
    ++index;
  }
  return toPcm(b, peak, true);
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<int16_t> renderLoop(const json& d) {
  onlyKeys(d, "loop", {"description", "kind", "bpm", "stepsPerBeat", "steps", "peak", "seed", "instruments", "tracks"});
  double bpm = number(d, "loop", "bpm", 120, 20, 400);
  int stepsPerBeat = int(number(d, "loop", "stepsPerBeat", 4, 1, 16));
  int steps = int(number(d, "loop", "steps", 64, 1, 4096));
  double peak = number(d, "loop", "peak", 0.6, 0.05, 0.98);
  auto seed = uint32_t(number(d, "loop", "seed", 1, 0, 4294967295.0));
  // Seconds per step: 120 beats a minute with 4 steps each give 0.125, so 64 steps last 8 seconds.
  double step = 60.0 / bpm / stepsPerBeat;
  if (!d.contains("instruments") || !d["instruments"].is_object()) fail("loop", "\"instruments\" must be an object");
  std::map<std::string, Layer> instruments;
  for (auto it = d["instruments"].begin(); it != d["instruments"].end(); ++it)
    instruments[it.key()] = parseLayer(it.value(), "instruments." + it.key(), false);
  if (!d.contains("tracks") || !d["tracks"].is_array() || d["tracks"].empty()) fail("loop", "\"tracks\" must be a non-empty list");
  Buffer b(size_t(std::llround(steps * step * kSampleRate)), true);  // notes ringing past the end wrap around
  int index = 0;
  for (const json& t : d["tracks"]) {
    std::string where = "tracks[" + std::to_string(index) + "]";
    onlyKeys(t, where, {"instrument", "every", "offset", "transpose", "gain", "pan", "notes", "description"});
    if (!t.contains("instrument") || !t["instrument"].is_string()) fail(where, "\"instrument\" is missing");
    auto inst = instruments.find(t["instrument"].get<std::string>());
    if (inst == instruments.end()) fail(where, "no instrument named \"" + t["instrument"].get<std::string>() + "\"");
    const Layer& l = inst->second;
    int every = int(number(t, where, "every", 1, 1, 4096));
    int offset = int(number(t, where, "offset", 0, 0, 4095));
    double transpose = number(t, where, "transpose", 0, -48, 48);
    double gain = number(t, where, "gain", 1, 0, 4);
    std::vector<double> pans{0.5};
    if (t.contains("pan")) {
      const json& p = t["pan"];
      pans.clear();
      // A single number is wrapped into a list of one, so both forms share the same check.
      for (const json& v : p.is_array() ? p : json::array({p})) {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) fail(where, "\"pan\" values lie in [0, 1]");
        pans.push_back(v.get<double>());
      }
      if (pans.empty()) fail(where, "\"pan\" must not be empty");
    }
    if (!t.contains("notes") || !t["notes"].is_array() || t["notes"].empty()) fail(where, "\"notes\" must be a non-empty list");
    const json& notes = t["notes"];
    // One generator serves the whole track and runs on from hit to hit, so repeated noise hits are
    // not copies of each other.
    Noise noise(seed * 2654435761u + uint32_t(index) * 40503u + 7u);
    // Without its own length a note lasts until the track's next hit: every 4 steps of 0.125 s
    // gives 0.5 s.
    double length = l.length > 0 ? l.length : step * every;
    int hit = 0;
    // Rests count as hits too, so notes and pans keep their place in the pattern. Notes 60, null,
    // 67 with every = 2 play 60 at step 0, nothing at 2, 67 at 4 and 60 again at 6.
    for (int s = offset; s < steps; s += every, ++hit) {
      const json& n = notes[size_t(hit) % notes.size()];
      if (n.is_null()) continue;  // a rest
      if (!n.is_number() || n.get<double>() < 0 || n.get<double>() > 127) fail(where, "notes are MIDI numbers 0-127 or null");
      // play multiplies by the instrument's frequency, so dividing by it here lands on the note.
      // The end of a sweep moves along: an instrument going from 440 to 220 starts note 81 at 880
      // and ends at 440.
      double scale = l.wave == Wave::Noise ? 1.0 : midiHz(n.get<double>() + transpose) / l.freq;
      play(b, l, s * step, length, scale, gain, pans[size_t(hit) % pans.size()], noise);
    }
    ++index;
  }
  // No edge fade here: ringing notes continue across the seam, and a fade would cut a dip into
  // every repeat.
  return toPcm(b, peak, false);
}
}  // namespace

// A document without "kind" is rendered as an effect; an unknown kind is refused by text.
std::vector<int16_t> render(const json& document) {
  if (!document.is_object()) fail("document", "must be an object");
  std::string kind = text(document, "document", "kind", "effect", {"effect", "loop"});
  return kind == "loop" ? renderLoop(document) : renderEffect(document);
}

}  // namespace dl::synth

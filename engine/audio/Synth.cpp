#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace dl::synth {
namespace {
constexpr double kTau = 6.283185307179586;

// Mono or stereo float frames being built up.
struct Buffer {
  explicit Buffer(double seconds) : left(size_t(seconds * kSampleRate), 0.0f), right(left.size(), 0.0f) {}
  size_t frames() const { return left.size(); }
  void add(size_t i, float v, float pan = 0.5f) {  // pan 0 = left, 1 = right (equal-power)
    i %= frames();
    left[i] += v * float(std::cos(pan * kTau / 4));
    right[i] += v * float(std::sin(pan * kTau / 4));
  }
  std::vector<float> left, right;
};

struct Noise {
  uint32_t s = 0x9e3779b9u;
  float next() {  // white noise in [-1, 1]
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s) / 2147483647.5f - 1.0f;
  }
};

double expSweep(double from, double to, double t, double duration) {
  return from * std::pow(to / from, std::min(1.0, t / duration));
}

// Quick attack then exponential decay; 0 before 0.
float envelope(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return float(t / attack);
  return float(std::exp(-(t - attack) / tau));
}

std::vector<int16_t> finish(const Buffer& b, float peakTarget) {
  float peak = 0;
  for (size_t i = 0; i < b.frames(); ++i) peak = std::max({peak, std::fabs(b.left[i]), std::fabs(b.right[i])});
  float scale = peak > 0 ? peakTarget / peak : 0;
  // Short fade at both ends so a one-shot never starts or stops with a click.
  size_t edge = std::min<size_t>(64, b.frames() / 4);
  std::vector<int16_t> out(b.frames() * 2);
  for (size_t i = 0; i < b.frames(); ++i) {
    float g = scale;
    if (i < 8) g *= float(i) / 8.0f;
    if (b.frames() - i <= edge) g *= float(b.frames() - i - 1) / float(edge);
    out[2 * i] = int16_t(std::lround(std::clamp(b.left[i] * g, -1.0f, 1.0f) * 32767.0f));
    out[2 * i + 1] = int16_t(std::lround(std::clamp(b.right[i] * g, -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
}  // namespace

std::vector<int16_t> dash() {
  // A rising whoosh: a sine sweep with a breath of brightening noise.
  Buffer b(0.22);
  Noise n;
  double phase = 0;
  float low = 0;
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = double(i) / kSampleRate;
    phase += kTau * expSweep(260, 820, t, 0.22) / kSampleRate;
    float cutoff = float(0.05 + 0.4 * t / 0.22);
    low += cutoff * (n.next() - low);
    float env = envelope(t, 0.012, 0.07);
    b.add(i, env * (0.8f * float(std::sin(phase)) + 0.45f * low));
  }
  return finish(b, 0.7f);
}

std::vector<int16_t> hit() {
  // A punchy strike: a fast downward sweep, softly saturated, with a click on the attack.
  Buffer b(0.16);
  Noise n;
  double phase = 0;
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = double(i) / kSampleRate;
    phase += kTau * expSweep(660, 170, t, 0.09) / kSampleRate;
    float body = float(std::tanh(2.5 * std::sin(phase)));
    float click = t < 0.004 ? n.next() * float(1.0 - t / 0.004) : 0.0f;
    b.add(i, envelope(t, 0.002, 0.045) * body + 0.6f * click);
  }
  return finish(b, 0.72f);
}

std::vector<int16_t> crash() {
  // A heavy impact: low-passed noise closing down over a sinking thump.
  Buffer b(0.55);
  Noise n;
  double phase = 0;
  float low = 0;
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = double(i) / kSampleRate;
    float cutoff = float(expSweep(0.6, 0.04, t, 0.5));
    low += cutoff * (n.next() - low);
    phase += kTau * expSweep(110, 38, t, 0.3) / kSampleRate;
    float noise = envelope(t, 0.002, 0.16) * low;
    float thump = envelope(t, 0.004, 0.12) * float(std::sin(phase));
    b.add(i, 0.9f * noise + 0.8f * thump);
  }
  return finish(b, 0.75f);
}

std::vector<int16_t> coin() {
  // The classic two-note pickup: B5 then E6, a soft square wave (odd harmonics).
  Buffer b(0.34);
  double phase = 0;
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = double(i) / kSampleRate;
    bool second = t >= 0.075;
    phase += kTau * (second ? midiHz(88) : midiHz(83)) / kSampleRate;
    float sq = float(std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    float env = second ? envelope(t - 0.075, 0.003, 0.09) : envelope(t, 0.003, 1.0);
    b.add(i, env * sq);
  }
  return finish(b, 0.55f);
}

std::vector<int16_t> click() {
  // A short, dry tick for buttons.
  Buffer b(0.035);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = double(i) / kSampleRate;
    float tone = float(std::sin(kTau * 1800 * t) + 0.4 * std::sin(kTau * 3600 * t));
    b.add(i, envelope(t, 0.0008, 0.007) * tone);
  }
  return finish(b, 0.6f);
}

std::vector<int16_t> music() {
  // Four bars at 120 bpm (8 s): Am - F - C - G, sixteenth-note arpeggios over an eighth-note bass.
  constexpr double kStep = 0.125;  // one sixteenth
  constexpr int kSteps = 64;
  const int chords[4][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {55, 60, 64, 67}, {55, 59, 62, 67}};
  const int bass[4] = {45, 41, 48, 43};
  const int pattern[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
  Buffer b(kSteps * kStep);
  Noise n;
  auto note = [&](double start, double hz, double length, double tau, float amp, float pan, bool triangle) {
    size_t first = size_t(start * kSampleRate);
    size_t count = size_t(length * kSampleRate);
    for (size_t k = 0; k < count; ++k) {
      double t = double(k) / kSampleRate;
      double ph = std::fmod(hz * t, 1.0);
      float wave = triangle ? float(4 * std::fabs(ph - 0.5) - 1)
                            : float(std::sin(kTau * ph) + 0.25 * std::sin(2 * kTau * ph));
      b.add(first + k, amp * envelope(t, 0.004, tau) * wave, pan);  // index wraps: seamless loop
    }
  };
  for (int s = 0; s < kSteps; ++s) {
    int bar = s / 16;
    double start = s * kStep;
    note(start, midiHz(chords[bar][pattern[s % 16]] + 12), 0.5, 0.12, 0.22f, (s % 2) ? 0.35f : 0.65f, true);
    if (s % 2 == 0) note(start, midiHz(bass[bar]), 0.4, 0.16, 0.45f, 0.5f, false);
    if (s % 4 == 2) {  // a soft off-beat hat
      size_t first = size_t(start * kSampleRate);
      for (size_t k = 0; k < size_t(0.03 * kSampleRate); ++k)
        b.add(first + k, 0.06f * envelope(double(k) / kSampleRate, 0.001, 0.008) * n.next());
    }
  }
  // finish() fades the ends, which a loop must not do: normalize here instead.
  float peak = 0;
  for (size_t i = 0; i < b.frames(); ++i) peak = std::max({peak, std::fabs(b.left[i]), std::fabs(b.right[i])});
  float scale = peak > 0 ? 0.6f / peak : 0;
  std::vector<int16_t> out(b.frames() * 2);
  for (size_t i = 0; i < b.frames(); ++i) {
    out[2 * i] = int16_t(std::lround(b.left[i] * scale * 32767.0f));
    out[2 * i + 1] = int16_t(std::lround(b.right[i] * scale * 32767.0f));
  }
  return out;
}

std::vector<int16_t> byName(std::string_view name) {
  if (name == "dash") return dash();
  if (name == "hit") return hit();
  if (name == "crash") return crash();
  if (name == "coin") return coin();
  if (name == "click") return click();
  if (name == "music") return music();
  return {};
}

const std::vector<std::string>& builtInNames() {
  static const std::vector<std::string> names = {"dash", "hit", "crash", "coin", "click", "music"};
  return names;
}

}  // namespace dl::synth

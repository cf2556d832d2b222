#pragma once
// The game's built-in sounds, synthesized in code so the game has audio without any asset files:
// "dash", "hit", "crash", "coin", "click" and a short loop "music" (A minor arpeggio over a bass line).
// Output: interleaved stereo 16-bit PCM at 44100 Hz, normalized below full scale (never clipped).
// Deterministic: the noise comes from a fixed-seed generator of its own, not the game's random().
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dl::synth {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

std::vector<int16_t> dash();
std::vector<int16_t> hit();
std::vector<int16_t> crash();
std::vector<int16_t> coin();
std::vector<int16_t> click();
std::vector<int16_t> music();  // loops seamlessly (notes ringing past the end wrap to the start)

// The sound of that name, or an empty vector for an unknown name.
std::vector<int16_t> byName(std::string_view name);
const std::vector<std::string>& builtInNames();

}  // namespace dl::synth

#pragma once
// The game's own small synthesizer. A parameter document (one per clip, content/audio/<name>.json)
// describes either a one-shot effect as layers of oscillators or noise, each with a pitch sweep, an
// envelope, saturation and a one-pole filter, or a music loop as a step sequencer that plays
// instruments (layer descriptions) on a grid of notes. render() turns a document into interleaved
// stereo 16-bit PCM at 44100 Hz, normalized to the document's peak; the result depends only on the
// document (noise comes from the document's own seed), so a build always writes the same bytes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/wav/WavImage.h"

namespace dl::synth {

// Clips are written in the engine's own sample format (encodeWav).
constexpr int kSampleRate = kAudioSampleRate;
constexpr int kChannels = kAudioChannels;

// A document that cannot be rendered; the message names the offending key.
struct ParameterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Renders a parameter document. Throws ParameterError for a malformed one (unknown key, wrong type,
// value out of range).
std::vector<int16_t> render(const nlohmann::json& document);

}  // namespace dl::synth

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// JUCE's WAV reader over an IR source, for the preview's player and
// waveform and for the conversion alike: null unless the source's chunks
// pass IRWavLayout::isReadable and the reader sees the same channels,
// width, rate and frames as that walk. The reader is shown the stream only
// up to the end of the audio the walk found, so a later "fmt " or "data"
// chunk cannot change what it reads, and every frame it reports is in the
// stream; and without the empty chunks the walk passed, as if the file had
// none. The one "fmt " it reads is the one the walk judged, its channel mask
// holding only speakers the reader maps (see IRWavLayout::knownSpeakers):
// the others are cleared, which changes no sample. A stream that fails the
// check is deleted.
std::unique_ptr<juce::AudioFormatReader> openIRSourceReader (std::unique_ptr<juce::InputStream> source);

// The same over the part of the source the conversion reads (see
// irSourceFramesRead), for the preview's player and waveform: what they
// show is what would be loaded, and a long file costs no more than that.
std::unique_ptr<juce::AudioFormatReader> openIRPreviewReader (std::unique_ptr<juce::InputStream> source);

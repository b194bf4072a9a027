#pragma once

#include <cstddef>
#include <vector>

// Whole-buffer sample-rate conversion for IRs, so that no caller sees the
// resampling library. Very high quality, linear phase, the filter's delay
// removed: the first output sample lines up with the first input sample.
namespace IRResampler
{
// `length` samples at `sourceRate` to exactly `outputLength` samples at
// `targetRate`; what the filter gives short of that is zero. At equal rates
// the input is copied unchanged. Empty on a library failure.
std::vector<float> resample (const float* input, std::size_t length, double sourceRate, double targetRate,
                             std::size_t outputLength);
} // namespace IRResampler

/*
 * Wraps soxr's one-shot call to turn a mono float buffer into exactly `outputLength` samples at
 * another rate.
 */
#include "ir/model/IRResampler.h"

#include <algorithm>
#include <soxr.h>

namespace IRResampler
{
std::vector<float> resample (const float* input, std::size_t length, double sourceRate, double targetRate,
                             std::size_t outputLength)
{
    std::vector<float> output (outputLength, 0.0f);
    // An empty output gives an empty vector; an empty input gives `outputLength` zeros.
    if (outputLength == 0 || length == 0)
        return output;
    if (sourceRate == targetRate)
    {
        // At equal rates a longer input is cut to `outputLength`, and a shorter one leaves zeros
        // at the end.
        std::copy_n (input, std::min (length, outputLength), output.begin());
        return output;
    }
    // The one-shot call flushes the filter and drops its delay itself.
    const auto io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const auto quality = soxr_quality_spec (SOXR_VHQ, SOXR_LINEAR_PHASE);
    std::size_t produced = 0;
    const auto error = soxr_oneshot (sourceRate, targetRate, 1, input, length, nullptr, output.data(), outputLength,
                                     &produced, &io, &quality, nullptr);
    if (error != nullptr)
        return {};
    return output;
}
} // namespace IRResampler

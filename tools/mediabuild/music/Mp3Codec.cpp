/*
 * Wraps libmp3lame. The encoder is configured once, fed the mix in chunks and flushed, and then
 * its info frame is written over the start of the output. The decoder is fed the bytes in chunks
 * and drained after each one. Both library handles are released by unique_ptr deleters on every
 * path, including when an error throws.
 */
#include "Mp3Codec.h"

#include "Oscillators.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace music
{

namespace
{

struct LameDeleter
{
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

struct HipDeleter
{
    void operator()(hip_global_flags* hip) const { hip_decode_exit(hip); }
};

std::unique_ptr<lame_global_flags, LameDeleter> MakeEncoder(int kilobitsPerSecond)
{
    std::unique_ptr<lame_global_flags, LameDeleter> flags(lame_init());
    if (!flags)
        throw std::runtime_error("mp3: the encoder could not be created");
    lame_set_in_samplerate(flags.get(), int(kSampleRate));
    lame_set_out_samplerate(flags.get(), int(kSampleRate));
    lame_set_num_channels(flags.get(), 2);
    lame_set_mode(flags.get(), JOINT_STEREO);
    lame_set_brate(flags.get(), kilobitsPerSecond);
    lame_set_quality(flags.get(), 5);
    lame_set_bWriteVbrTag(flags.get(), 1);
    lame_set_write_id3tag_automatic(flags.get(), 0);
    if (lame_init_params(flags.get()) < 0)
        throw std::runtime_error("mp3: the encoder rejected its settings");
    return flags;
}

} // namespace

std::vector<unsigned char> EncodeMp3(const StereoBuffer& mix, int kilobitsPerSecond)
{
    auto flags = MakeEncoder(kilobitsPerSecond);
    // Each call takes 32 frames of 1152 samples.
    const size_t chunk = 1152 * 32;
    std::vector<unsigned char> out;
    // 1.25 times the samples plus 7200 bytes, the worst case LAME allows for one call.
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t start = 0; start < mix.Frames(); start += chunk)
    {
        int count = int(std::min(chunk, mix.Frames() - start));
        int written = lame_encode_buffer_ieee_float(flags.get(), &mix.left[start], &mix.right[start], count,
                                                    buffer.data(), int(buffer.size()));
        if (written < 0)
            throw std::runtime_error("mp3: encoding failed");
        // written may be zero while the encoder still buffers samples.
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // Flushing emits the samples still held by the encoder, padded to whole frames.
    int written = lame_encode_flush(flags.get(), buffer.data(), int(buffer.size()));
    if (written < 0)
        throw std::runtime_error("mp3: flushing the encoder failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    // The encoder left room for the info frame at the start; fill it in now that totals are known.
    size_t tagSize = lame_get_lametag_frame(flags.get(), buffer.data(), buffer.size());
    // Zero means there is no tag; otherwise the frame overwrites the placeholder the encoder
    // reserved at the start of the output.
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(buffer.begin(), buffer.begin() + long(tagSize), out.begin());
    return out;
}

StereoBuffer DecodeMp3(const std::vector<unsigned char>& mp3)
{
    std::unique_ptr<hip_global_flags, HipDeleter> hip(hip_decode_init());
    if (!hip)
        throw std::runtime_error("mp3: the decoder could not be created");
    std::vector<float> left, right;
    short pcmL[1152 * 2], pcmR[1152 * 2];
    const size_t chunk = 4096;
    std::vector<unsigned char> input;
    for (size_t start = 0; start < mp3.size(); start += chunk)
    {
        input.assign(mp3.begin() + long(start), mp3.begin() + long(std::min(mp3.size(), start + chunk)));
        // The first call hands over the new bytes. Each later call with zero length returns
        // another frame already buffered, until it returns zero to ask for more input or a
        // negative error.
        for (int n = hip_decode1(hip.get(), input.data(), input.size(), pcmL, pcmR); n > 0;
             n = hip_decode1(hip.get(), input.data(), 0, pcmL, pcmR))
        {
            for (int i = 0; i < n; ++i)
            {
                // Scaling by 32768 maps 16-bit samples into [-1, 1).
                left.push_back(pcmL[i] / 32768.0f);
                right.push_back(pcmR[i] / 32768.0f);
            }
        }
    }
    StereoBuffer decoded(0);
    decoded.left = std::move(left);
    decoded.right = std::move(right);
    return decoded;
}

} // namespace music

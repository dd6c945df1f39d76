// libmpg123 reads from memory through a replaced reader, so the decoder can look at the end of the
// file (for the ID3v1 tag) as it would on disk, and a part of a file decodes the same as a whole one.
#include "audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace audio
{
namespace
{

struct MemoryFile
{
    const std::vector<unsigned char>* bytes;
    std::size_t offset = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* buffer, std::size_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    std::size_t count = std::min(size, file->bytes->size() - file->offset);
    if (count == 0)
        return 0; // an empty file has no data pointer, and memcpy may not be given a null one
    std::memcpy(buffer, file->bytes->data() + file->offset, count);
    file->offset += count;
    return mpg123_ssize_t(count);
}

off_t SeekMemory(void* handle, off_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(file->offset) : off_t(file->bytes->size());
    off_t target = base + offset;
    if (target < 0 || target > off_t(file->bytes->size()))
        return -1;
    file->offset = std::size_t(target);
    return target;
}

struct HandleDeleter
{
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Any rate the library knows, always as 16-bit stereo.
Handle OpenDecoder(MemoryFile& file)
{
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET, 0.0);
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle.get(), ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &file) != MPG123_OK)
        return nullptr;
    return handle;
}

// Reads until the end of the stream; false on a decoding error or a change of sample rate.
bool DecodeAll(mpg123_handle* handle, Pcm& pcm)
{
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;)
    {
        std::size_t done = 0;
        int result = mpg123_read(handle, chunk.data(), chunk.size(), &done);
        if (result == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            if (pcm.rate != 0 && pcm.rate != rate)
                return false;
            pcm.rate = int(rate);
        }
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.data());
        pcm.samples.insert(pcm.samples.end(), samples, samples + done / sizeof(std::int16_t));
        if (result == MPG123_DONE)
            return true;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            return false;
    }
}

// The LAME header that gives the encoder's delay also counts the file's frames exactly; without it
// the length is only estimated from the file size and cannot tell a cut file.
bool HasLengthHeader(mpg123_handle* handle)
{
    long delay = -1;
    double unused = 0;
    return mpg123_getstate(handle, MPG123_ENC_DELAY, &delay, &unused) == MPG123_OK && delay >= 0;
}

} // namespace

bool HoldsWholeMp3(const std::vector<unsigned char>& bytes)
{
    mpg123_init();
    MemoryFile file{&bytes};
    Handle handle = OpenDecoder(file);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (!handle || mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate == 0)
        return false;
    const off_t announced = mpg123_length(handle.get());
    if (announced <= 0 || !HasLengthHeader(handle.get()))
        return true; // nothing to hold the file to
    return mpg123_scan(handle.get()) == MPG123_OK && mpg123_length(handle.get()) >= announced;
}

std::optional<Pcm> DecodeMp3(const std::vector<unsigned char>& bytes)
{
    mpg123_init(); // a no-op on current libraries, required on old ones
    MemoryFile file{&bytes};
    Handle handle = OpenDecoder(file);
    if (!handle)
        return std::nullopt;
    // With a Xing or LAME header this is the exact length; a file that decodes to less was cut short.
    off_t announced = mpg123_length(handle.get());
    Pcm pcm;
    // Growing the samples as they come copied the whole piece over and over at start-up. A header
    // can claim anything, so no more is set aside than so many bytes of MP3 could hold.
    constexpr std::uint64_t kMostFramesPerByte = 32;
    if (announced > 0)
        pcm.samples.reserve(std::min(std::uint64_t(announced), kMostFramesPerByte * bytes.size()) * 2);
    if (!DecodeAll(handle.get(), pcm) || pcm.Frames() == 0 || pcm.rate == 0)
        return std::nullopt;
    if (announced > 0 && HasLengthHeader(handle.get()) && pcm.Frames() < std::uint64_t(announced))
        return std::nullopt;
    return pcm;
}

} // namespace audio

// JpegReader: libjpeg driven from a Vesk::Stream.
//
// libjpeg reports fatal errors by calling error_exit, which must not return. Unwinding a C++
// exception through libjpeg's C frames is undefined, so error_exit jumps back (longjmp) to the
// reader's own frame that made the library call, and the exception is thrown from there. Only
// trivially destructible objects live in the frames that a jump skips.
#include <Vesk/Exception.h>
#include <Vesk/JpegReader.h>

#include "PendingException.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Vesk
{

struct JpegReader::Decoder
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    std::jmp_buf failure{};
    char message[JMSG_LENGTH_MAX] = {};
    PendingException streamFailure; // what the stream threw, thrown again once out of libjpeg
    Stream* stream = nullptr;
    JOCTET input[1024] = {};
    bool created = false;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

namespace
{

using Decoder = JpegReader::Decoder;

Decoder& DecoderOf(j_common_ptr info)
{
    return *static_cast<Decoder*>(info->client_data);
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    Decoder& decoder = DecoderOf(info);
    (*info->err->format_message)(info, decoder.message);
    std::longjmp(decoder.failure, 1);
}

// Runs one call on the stream; if it throws, keeps the exception and jumps out of libjpeg.
template <class Call> void StreamCall(Decoder& decoder, Call call)
{
    if (!decoder.streamFailure.Capture(call))
        std::longjmp(decoder.failure, 1);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    static const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};
    Decoder& decoder = DecoderOf(reinterpret_cast<j_common_ptr>(info));
    int count = 0;
    StreamCall(decoder, [&] { count = decoder.stream->Read(decoder.input, 1, sizeof(decoder.input)); });
    if (count > 0)
    {
        decoder.source.next_input_byte = decoder.input;
        decoder.source.bytes_in_buffer = static_cast<size_t>(count);
    }
    else
    {
        // The stream has ended: finish the picture cleanly instead of failing.
        decoder.source.next_input_byte = endOfImage;
        decoder.source.bytes_in_buffer = sizeof(endOfImage);
    }
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    Decoder& decoder = DecoderOf(reinterpret_cast<j_common_ptr>(info));
    if (count <= 0)
        return;
    if (static_cast<size_t>(count) <= decoder.source.bytes_in_buffer)
    {
        decoder.source.next_input_byte += count;
        decoder.source.bytes_in_buffer -= static_cast<size_t>(count);
        return;
    }
    long beyond = count - static_cast<long>(decoder.source.bytes_in_buffer);
    int offset = beyond > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(beyond);
    StreamCall(decoder, [&] { decoder.stream->Seek(SeekCurrent, offset); });
    decoder.source.bytes_in_buffer = 0;
    FillInput(info);
}

void InstallSource(Decoder& decoder)
{
    decoder.source.init_source = InitSource;
    decoder.source.fill_input_buffer = FillInput;
    decoder.source.skip_input_data = SkipInput;
    decoder.source.resync_to_restart = jpeg_resync_to_restart;
    decoder.source.term_source = TermSource;
    decoder.info.src = &decoder.source;
}

// Runs `step` (which calls into libjpeg) so that an error inside it becomes an Exception here.
template <class Step> void Guarded(Decoder& decoder, Step step)
{
    if (setjmp(decoder.failure) == 0)
    {
        step();
        return;
    }
    decoder.streamFailure.RethrowIfAny();
    throw Exception(String("Error while reading JPEG file: ") + decoder.message, "src/media/JpegReader", 64);
}

} // namespace

JpegReader::JpegReader(Stream* stream, bool topDown)
    : PictureFileReader(stream, topDown), decoder(new Decoder())
{
    Decoder& d = *decoder;
    d.stream = stream;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = ErrorExit;
    d.info.client_data = &d;
    Guarded(d,
            [&d]
            {
                jpeg_create_decompress(&d.info);
                d.created = true;
                InstallSource(d);
                jpeg_read_header(&d.info, TRUE);
                jpeg_calc_output_dimensions(&d.info);
            });

    if (IsAbsurdSize(d.info.output_width, d.info.output_height))
        throw Exception("Error while reading JPEG file: Picture too large", "src/media/JpegReader", 64);
    width = static_cast<int>(d.info.output_width);
    height = static_cast<int>(d.info.output_height);
    components = d.info.num_components;
    if ((components != 1 && components != 3) || d.info.output_components != components)
        throw Exception("Unsupported JPEG pixel format", "src/media/JpegReader", 112);
    format = components == 1 ? PixelFormatLuminance : PixelFormatRGB;
}

JpegReader::~JpegReader() = default;

void JpegReader::Read(void* destination)
{
    Decoder& d = *decoder;
    Guarded(d,
            [this, &d, destination]
            {
                jpeg_start_decompress(&d.info);
                while (d.info.output_scanline < d.info.output_height)
                {
                    JSAMPROW row = RowIn(destination, d.info.output_scanline);
                    jpeg_read_scanlines(&d.info, &row, 1);
                }
                jpeg_finish_decompress(&d.info);
            });
}

} // namespace Vesk

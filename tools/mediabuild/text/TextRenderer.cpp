/*
 * Renders lines of text into a float coverage grid with FreeType, one face owned through the
 * private Library struct for the renderer's whole life. Render measures every line to size the
 * canvas, then hands it to Draw, which centres and rasterises each line. Draw calls Measure per
 * line, and that call also sets the face's pixel size, which Draw's later metrics and glyph loads
 * rely on. Measure and Draw both decode UTF-8 with CodePoints, kern between consecutive found
 * glyphs and keep pen positions in FreeType's 26.6 fixed point until converting to pixels.
 */
#include "text/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace media
{

struct TextRenderer::Library
{
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
};

TextRenderer::TextRenderer(const std::string& fontPath) : library(new Library)
{
    // A throwing constructor runs no destructor, so the struct is deleted here by hand.
    if (FT_Init_FreeType(&library->ft) != 0)
    {
        delete library;
        throw std::runtime_error("cannot initialise FreeType");
    }
    // FreeType is already initialised at this point, so it is released before the struct is
    // deleted.
    if (FT_New_Face(library->ft, fontPath.c_str(), 0, &library->face) != 0)
    {
        FT_Done_FreeType(library->ft);
        delete library;
        throw std::runtime_error("cannot load the font " + fontPath + " (install fonts-dejavu-core)");
    }
}

TextRenderer::~TextRenderer()
{
    // The face belongs to the library, so it is freed first.
    FT_Done_Face(library->face);
    FT_Done_FreeType(library->ft);
    delete library;
}

namespace
{

// Decodes UTF-8 into code points; malformed bytes pass through as Latin-1.
std::vector<unsigned> CodePoints(const std::string& text)
{
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte picks the number of continuation bytes, for example 0xC3 gives 1 and 0xE2
        // gives 2; bytes below 0xC0 stand alone.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For "é" (C3 A9), cp
        // starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        unsigned cp = extra ? c & (0x3F >> extra) : c;
        // A sequence cut short by the end of the string keeps its lead byte as one code point.
        if (extra && i + static_cast<size_t>(extra) >= text.size())
            extra = 0, cp = c;
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace

int TextRenderer::Measure(const std::string& line, int pixelSize)
{
    FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(pixelSize));
    long advance = 0;
    FT_UInt previous = 0;
    for (unsigned cp : CodePoints(line))
    {
        FT_UInt glyph = FT_Get_Char_Index(library->face, cp);
        // Glyph index 0 means the font lacks the character, so no kerning is applied around it.
        if (previous && glyph)
        {
            FT_Vector kern;
            FT_Get_Kerning(library->face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            advance += kern.x;
        }
        // A glyph that fails to load adds no width but still kerns with the next one.
        if (FT_Load_Glyph(library->face, glyph, FT_LOAD_DEFAULT) == 0)
            advance += library->face->glyph->advance.x;
        previous = glyph;
    }
    // Shifting by 6 floors 26.6 units to whole pixels, for example 1000 becomes 15.
    return static_cast<int>(advance >> 6);
}

void TextRenderer::Draw(Coverage& canvas, const std::vector<std::string>& lines, int pixelSize, int top,
                        int lineHeight)
{
    FT_Face face = library->face;
    for (size_t n = 0; n < lines.size(); ++n)
    {
        int width = Measure(lines[n], pixelSize); // also sets the size
        // Centring: a canvas of 120 and a line of 100 give a pen start of 10 pixels, or 640 in
        // 26.6.
        long penX = static_cast<long>((canvas.width - width) / 2) << 6;
        int baseline =
            top + static_cast<int>(face->size->metrics.ascender >> 6) + static_cast<int>(n) * lineHeight;
        FT_UInt previous = 0;
        for (unsigned cp : CodePoints(lines[n]))
        {
            FT_UInt glyph = FT_Get_Char_Index(face, cp);
            if (previous && glyph)
            {
                FT_Vector kern;
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
                penX += kern.x;
            }
            // Set before loading, so a glyph that fails to render still kerns with the next.
            previous = glyph;
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            // bitmap_top is measured upwards from the baseline, hence the subtraction for the row.
            int left = static_cast<int>(penX >> 6) + face->glyph->bitmap_left,
                glyphTop = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col)
                {
                    int x = left + static_cast<int>(col), y = glyphTop + static_cast<int>(row);
                    // Pixels falling outside the canvas are dropped rather than written.
                    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
                        continue;
                    // pitch is the byte length of a bitmap row, which may exceed its width.
                    float value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col] / 255.0f;
                    float& cell = canvas.values[static_cast<size_t>(y) * canvas.width + x];
                    // Taking the maximum keeps overlapping glyph edges at or below 1.
                    cell = std::max(cell, value);
                }
            penX += face->glyph->advance.x;
        }
    }
}

Coverage TextRenderer::Render(const std::vector<std::string>& lines, int pixelSize, int margin)
{
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, Measure(line, pixelSize));
    // Set again so the metrics below match pixelSize even when no line was measured.
    FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(pixelSize));
    int lineHeight = static_cast<int>(library->face->size->metrics.height >> 6);
    int ascent = static_cast<int>(library->face->size->metrics.ascender >> 6);
    int descent = static_cast<int>(-library->face->size->metrics.descender >> 6);
    Coverage canvas;
    canvas.width = width + 2 * margin;
    // For example three lines with ascent 20, descent 5, line height 30 and margin 4 give 20 + 5 +
    // 60 + 8 = 93 rows.
    canvas.height = ascent + descent + lineHeight * static_cast<int>(lines.size() - 1) + 2 * margin;
    canvas.values.assign(static_cast<size_t>(canvas.width) * canvas.height, 0.0f);
    // With top at the margin, the first baseline sits at margin plus ascent, inside the canvas.
    Draw(canvas, lines, pixelSize, margin, lineHeight);
    return canvas;
}

} // namespace media

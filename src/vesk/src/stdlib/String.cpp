// The string's members, instantiated once for the one string type the program uses.
#include <Vesk/String.h>

#include <cstdio>
#include <cstring>

namespace Vesk
{

namespace
{

// Counts characters up to the first zero, so "ab" gives 2; every caller checks for null first.
template <class C> int TextLength(const C* text)
{
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

} // namespace

// Lengths below N use the inline buffer and longer ones a heap block one larger, so with N = 8 a
// length of 7 stays inline and 8 goes to the heap; the terminator is always written, but the other
// characters are left for the caller.
template <class C, int N> void Stringt<C, N>::Allocate(int newLength)
{
    if (newLength < 0)
        newLength = 0; // never index before the buffer, whatever a caller asks for
    length = newLength;
    data = newLength < N ? inlineText : new C[newLength + 1];
    data[newLength] = 0;
}

// A null pointer yields the empty string.
template <class C, int N> Stringt<C, N>::Stringt(const C* text) : Stringt(text, text ? TextLength(text) : 0)
{
}

// Copies exactly count characters, so the text need not be zero-terminated; the terminator comes
// from Allocate.
template <class C, int N> Stringt<C, N>::Stringt(const C* text, int count)
{
    Allocate(count);
    if (count > 0)
        std::memcpy(data, text, sizeof(C) * count);
}

// An inline string is copied whole and the source keeps its text; a heap string is taken over, and
// the source is reset to empty inline. The current heap block is not freed here, so the move
// assignment frees it first.
template <class C, int N> void Stringt<C, N>::TakeFrom(Stringt& other)
{
    length = other.length;
    if (other.IsInline())
    {
        data = inlineText;
        std::memcpy(inlineText, other.inlineText, sizeof(inlineText));
    }
    else
    {
        data = other.data;
        other.data = other.inlineText;
        other.inlineText[0] = 0;
        other.length = 0;
    }
}

template <class C, int N> Stringt<C, N>::Stringt(Stringt&& other) noexcept
{
    TakeFrom(other);
}

template <class C, int N> Stringt<C, N>::Stringt(int value)
{
    char digits[16];
    // The longest 32-bit int text, -2147483648, needs 12 bytes with its terminator.
    int count = std::snprintf(digits, sizeof(digits), "%d", value);
    Allocate(count);
    // The bound i <= count copies the terminator too, so 42 becomes '4', '2', 0.
    for (int i = 0; i <= count; ++i)
        data[i] = static_cast<C>(digits[i]);
}

template <class C, int N> Stringt<C, N> Stringt<C, N>::OfLength(int length)
{
    Stringt result;
    // Only the terminator is set; the caller fills in the characters.
    result.Allocate(length);
    return result;
}

template <class C, int N> Stringt<C, N>& Stringt<C, N>::operator=(const Stringt& other)
{
    // Copies into a temporary and move-assigns it, so the old block is freed only after the copy
    // exists.
    if (this != &other)
        *this = Stringt(other);
    return *this;
}

template <class C, int N> Stringt<C, N>& Stringt<C, N>::operator=(Stringt&& other) noexcept
{
    if (this != &other)
    {
        FreeHeapBlock();
        TakeFrom(other);
    }
    return *this;
}

template <class C, int N> Stringt<C, N>& Stringt<C, N>::operator=(const C* text)
{
    // The text may point into this string: build the copy before freeing anything.
    return *this = Stringt(text);
}

template <class C, int N> bool Stringt<C, N>::operator==(const Stringt& other) const
{
    // Two empty strings compare equal, since memcmp is then asked for zero bytes.
    return length == other.length && std::memcmp(data, other.data, sizeof(C) * length) == 0;
}

template <class C, int N> bool Stringt<C, N>::operator==(const C* text) const
{
    int textLength = text ? TextLength(text) : 0;
    // A null text counts as empty; data stands in for it so memcmp never gets a null pointer.
    return length == textLength && std::memcmp(data, text ? text : data, sizeof(C) * length) == 0;
}

template <class C, int N>
Stringt<C, N> Stringt<C, N>::Concat(const C* a, int aLength, const C* b, int bLength)
{
    // "ab" plus "cde" gives a string of length 5, with "cde" written from index 2.
    Stringt result = OfLength(aLength + bLength);
    if (aLength > 0)
        std::memcpy(result.data, a, sizeof(C) * aLength);
    if (bLength > 0)
        std::memcpy(result.data + aLength, b, sizeof(C) * bLength);
    return result;
}

template <class C, int N> Stringt<C, N> Stringt<C, N>::operator+(const C* text) const
{
    return Concat(data, length, text, text ? TextLength(text) : 0);
}

template <class C, int N> Stringt<C, N> operator+(const C* text, const Stringt<C, N>& string)
{
    return Stringt<C, N>::Concat(text, text ? TextLength(text) : 0, string.data, string.length);
}

template <class C, int N> bool Stringt<C, N>::EndsWith(const Stringt& suffix) const
{
    // An empty suffix always matches.
    if (suffix.length > length)
        return false;
    return std::memcmp(data + length - suffix.length, suffix.data, sizeof(C) * suffix.length) == 0;
}

// Keeps the empty pieces between adjacent separators but drops the one after a final separator, so
// "a,,b," gives "a", "", "b" and an empty string gives no pieces.
template <class C, int N> List<Stringt<C, N>> Stringt<C, N>::Split(C separator) const
{
    List<Stringt> pieces;
    int pieceStart = 0;
    for (int i = 0; i < length; ++i)
    {
        if (data[i] == separator)
        {
            pieces.Add(Substring(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    if (pieceStart < length)
        pieces.Add(Substring(pieceStart, length - pieceStart));
    return pieces;
}

// Only Stringt<char, 8> and its free operator+ are instantiated from these definitions.
template class Stringt<char, 8>;
template String operator+(const char* text, const String& string);

} // namespace Vesk

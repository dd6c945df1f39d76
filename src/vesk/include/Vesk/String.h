// Stringt<C, InlineSize>: an owning, mutable byte string with a small inline buffer.
//
// Texts shorter than InlineSize live inside the object; longer ones get a heap block of exactly
// length + 1 characters. Every change builds a buffer of the exact new size: no spare capacity,
// no sharing, no encoding awareness (characters are bytes).
#pragma once

#include <Vesk/List.h>

namespace Vesk
{

template <class C, int InlineSize> class Stringt
{
public:
    Stringt() : data(inlineText) { inlineText[0] = 0; }
    Stringt(const C* text);
    Stringt(const C* text, int count);
    Stringt(const Stringt& other) : Stringt(other.data, other.length) {}
    Stringt(Stringt&& other) noexcept;
    // The decimal text of value, as "%d" writes it.
    explicit Stringt(int value);
    ~Stringt() { FreeHeapBlock(); }

    // A string of `length` characters whose contents the caller fills through Data().
    static Stringt OfLength(int length);

    Stringt& operator=(const Stringt& other);
    Stringt& operator=(Stringt&& other) noexcept;
    Stringt& operator=(const C* text);

    int Length() const { return length; }
    const C* CStr() const { return data; }
    C* Data() { return data; }
    C operator[](int index) const { return data[index]; }

    bool operator==(const Stringt& other) const;
    bool operator==(const C* text) const;

    Stringt operator+(const Stringt& other) const { return Concat(data, length, other.data, other.length); }
    Stringt operator+(const C* text) const;
    Stringt& operator+=(const Stringt& other) { return *this = *this + other; }
    template <class D, int N> friend Stringt<D, N> operator+(const D* text, const Stringt<D, N>& string);

    bool EndsWith(const Stringt& suffix) const;
    // `count` characters from `start`; the caller keeps both within the string.
    Stringt Substring(int start, int count) const { return Stringt(data + start, count); }
    List<Stringt> Split(C separator) const;

    bool IsInline() const { return data == inlineText; }

private:
    static Stringt Concat(const C* a, int aLength, const C* b, int bLength);
    void Allocate(int newLength);
    void TakeFrom(Stringt& other);
    void FreeHeapBlock()
    {
        if (data != inlineText)
            delete[] data;
    }

    C* data;
    C inlineText[InlineSize];
    int length = 0;
};

template <class C, int N> Stringt<C, N> operator+(const C* text, const Stringt<C, N>& string);

using String = Stringt<char, 8>;

extern template class Stringt<char, 8>;
extern template String operator+(const char* text, const String& string);

} // namespace Vesk

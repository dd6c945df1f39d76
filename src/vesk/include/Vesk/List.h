// List<T>: a handle to a shared Array<T, 4> store, created on the first Add.
//
// Copies share the store (the usual reference counting). A list without storage has Count() 0 and
// refuses element access with IndexOutOfBoundsException; indices into an existing store are not
// checked.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Managed.h>

namespace Vesk
{

// Out of line so that the container headers need not include the exception header.
[[noreturn]] void ThrowListWithoutStorage();

template <class T> class List
{
public:
    int Add(const T& element) { return Store().Add(element); }
    int Add(T&& element) { return Store().Add(static_cast<T&&>(element)); }

    // Sets the count to n, reallocating to exactly n elements when the store is too small.
    void Resize(int n)
    {
        Store().Reserve(n);
        array->count = n;
    }

    int Count() const { return array ? array->count : 0; }
    bool HasStorage() const { return static_cast<bool>(array); }

    T& operator[](int index) { return Checked()[index]; }
    const T& operator[](int index) const { return Checked()[index]; }

    // The elements in one block (null without storage), for byte images handed to other APIs.
    T* Data() { return array ? array->data : nullptr; }
    const T* Data() const { return array ? array->data : nullptr; }

private:
    Array<T, 4>& Store()
    {
        if (!array)
            array.Reset(new Array<T, 4>());
        return *array;
    }
    Array<T, 4>& Checked() const
    {
        if (!array)
            ThrowListWithoutStorage();
        return *array;
    }

    Managed<Array<T, 4>> array;
};

} // namespace Vesk

// Array<T, InlineCount>: a growable array object whose first elements live inside the object.
//
// Capacity starts at the inline count and doubles when full; a heap block holds exactly the
// reserved number of elements. Elements are default-constructed in every block and assigned
// into place. Index access is not checked: callers keep indices within 0 to Count() - 1.
#pragma once

#include <Vesk/Object.h>

#include <utility>

namespace Vesk
{

template <class T, int InlineCount = 4> class Array : public Object
{
public:
    T* data;
    T inlineItems[InlineCount];
    int count = 0;
    int capacity = InlineCount;

    Array() : data(inlineItems) {}
    Array(const Array& other) : Object(other), data(inlineItems) { CopyFrom(other); }
    Array& operator=(const Array& other)
    {
        if (this != &other)
        {
            count = 0;
            CopyFrom(other);
        }
        return *this;
    }
    ~Array() override { FreeHeapBlock(); }

    int Add(const T& element)
    {
        if (count >= capacity)
        {
            T copy = element; // the element may live in the block that Reserve frees
            Reserve(capacity * 2);
            data[count] = std::move(copy);
        }
        else
        {
            data[count] = element;
        }
        return count++;
    }
    int Add(T&& element)
    {
        if (count >= capacity)
        {
            T moved = std::move(element);
            Reserve(capacity * 2);
            data[count] = std::move(moved);
        }
        else
        {
            data[count] = std::move(element);
        }
        return count++;
    }

    void Reserve(int n)
    {
        if (capacity >= n)
            return;
        T* block = new T[n];
        for (int i = 0; i < count; ++i)
            block[i] = std::move(data[i]);
        FreeHeapBlock();
        data = block;
        capacity = n;
    }

    // Forgets every element; each is reset to a default value so that handles release now.
    void Clear()
    {
        for (int i = 0; i < count; ++i)
            data[i] = T();
        count = 0;
    }

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    bool UsesInlineStorage() const { return data == inlineItems; }

    T& operator[](int index) { return data[index]; }
    const T& operator[](int index) const { return data[index]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

private:
    void CopyFrom(const Array& other)
    {
        Reserve(other.count);
        for (int i = 0; i < other.count; ++i)
            data[i] = other.data[i];
        count = other.count;
    }
    void FreeHeapBlock()
    {
        if (data != inlineItems)
            delete[] data;
    }
};

} // namespace Vesk

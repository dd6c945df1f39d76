// Managed<T>: an owning handle to an Object-derived T that releases what it holds.
//
// Constructing from a raw pointer takes the object over together with its creation reference
// (the usual `Managed<Buffer> b(new Buffer(n))`); Share() adds a reference for an object that
// someone else keeps holding. Does not do weak references.
#pragma once

#include <Vesk/Object.h>

namespace Vesk
{

template <class T> class Managed
{
public:
    Managed() = default;
    explicit Managed(T* created) : pointer(created) {}
    Managed(const Managed& other) : pointer(other.pointer) { AddRefHeld(); }
    Managed(Managed&& other) noexcept : pointer(other.pointer) { other.pointer = nullptr; }
    ~Managed() { ReleaseObject(pointer); }

    static Managed Share(T* object)
    {
        if (object)
            object->AddRef();
        return Managed(object);
    }

    Managed& operator=(const Managed& other)
    {
        if (other.pointer)
            other.pointer->AddRef();
        ReleaseObject(pointer);
        pointer = other.pointer;
        return *this;
    }
    Managed& operator=(Managed&& other) noexcept
    {
        if (this != &other)
        {
            ReleaseObject(pointer);
            pointer = other.pointer;
            other.pointer = nullptr;
        }
        return *this;
    }

    // Takes a newly created object over with its creation reference, releasing the old one.
    void Reset(T* created = nullptr)
    {
        ReleaseObject(pointer);
        pointer = created;
    }
    // Hands the held reference to the caller.
    T* Detach()
    {
        T* result = pointer;
        pointer = nullptr;
        return result;
    }

    T* Get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }

private:
    void AddRefHeld()
    {
        if (pointer)
            pointer->AddRef();
    }

    T* pointer = nullptr;
};

} // namespace Vesk

// Object: the reference-counted base of every shared library and engine object.
//
// Counts are plain integers: objects belong to one thread at a time. A new object starts with one
// reference, owned by whoever created it. Does not do weak references or atomic counting.
#pragma once

namespace Vesk
{

class Object
{
public:
    int refCount = 1;

    Object() = default;
    // A copy is a new object with its own creator's reference, never a share of the original's.
    Object(const Object&) : refCount(1) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    void Delete() { delete this; }
    void AddRef() { ++refCount; }
    void Release()
    {
        if (--refCount == 0)
            Delete();
    }
};

// Releasing through a possibly null pointer is the usual case for holders.
inline void ReleaseObject(Object* object)
{
    if (object)
        object->Release();
}

} // namespace Vesk

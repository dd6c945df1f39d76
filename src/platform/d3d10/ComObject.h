// Reference counting for the objects of the Direct3D stand-in, and a small owning pointer.
// Does not: QueryInterface or thread-safe counts (one thread uses the device).
#pragma once

#include "d3d10.h"

#include <array>
#include <utility>

namespace D3D10GL
{

class Device;

// Implements IUnknown for one interface: the creator holds the first reference.
template <class Interface> class ComObject : public Interface
{
public:
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    ULONG references = 1;
};

// A device child keeps a plain pointer to its device: the device must outlive its children
// (Direct3D's children hold a reference; the program never destroys the device before them).
template <class Interface> class DeviceChild : public ComObject<Interface>
{
public:
    explicit DeviceChild(Device& device) : device(device) {}
    void GetDevice(ID3D10Device** out) override;

protected:
    Device& device;
};

// Holds one reference to a COM-style object.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(T* object) : object(object)
    {
        if (object)
            object->AddRef();
    }
    Ref(const Ref& other) : Ref(other.object) {}
    Ref(Ref&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    ~Ref()
    {
        if (object)
            object->Release();
    }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }
    // Takes over a reference the caller already holds (a fresh object).
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.object = object;
        return ref;
    }
    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    // Hands the reference to an out-parameter.
    T* Detach() { return std::exchange(object, nullptr); }

private:
    T* object = nullptr;
};

// A fixed row of binding slots, each holding one reference. A plain pointer array rather than an
// array of Ref: large arrays of non-trivial elements make the compiler crawl.
template <class T, size_t N> class RefSlots
{
public:
    RefSlots() = default;
    RefSlots(const RefSlots&) = delete;
    RefSlots& operator=(const RefSlots&) = delete;
    ~RefSlots() { Clear(); }

    static constexpr size_t size() { return N; }
    T* operator[](size_t i) const { return slots[i]; }
    // Returns whether the slot changed.
    bool Set(size_t i, T* object)
    {
        if (slots[i] == object)
            return false;
        if (object)
            object->AddRef();
        if (T* old = std::exchange(slots[i], object))
            old->Release();
        return true;
    }
    void Clear()
    {
        for (size_t i = 0; i < N; ++i)
            Set(i, nullptr);
    }

private:
    std::array<T*, N> slots{};
};

} // namespace D3D10GL

// A Direct3D object an effect makes for itself, released when its holder goes: however the
// effect's construction ends, what it made before is given back.
#pragma once

#include <memory>

struct ReleaseCom
{
    template <class T> void operator()(T* object) const { object->Release(); }
};

template <class T> using ComHolder = std::unique_ptr<T, ReleaseCom>;

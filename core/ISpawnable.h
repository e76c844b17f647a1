// ISpawnable: what a pooled object hears when the pool hands it out and takes it back. Implemented by
// components; the pool finds it with GetComponent. Depends on nothing.
#pragma once

namespace drapa {

class ISpawnable {
public:
    virtual ~ISpawnable() = default;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
};

}  // namespace drapa

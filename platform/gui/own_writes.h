// Own writes: while a GUI object writes its own pins, the host may report
// those writes straight back to it; its pin-change handler ignores every
// notice that arrives inside a guard.
#pragma once

#include <cstdint>

namespace platform {

class OwnWrites {
public:
    class Scope {
    public:
        explicit Scope(OwnWrites& owner) : m_owner(owner) { ++m_owner.m_depth; }
        ~Scope() { --m_owner.m_depth; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        OwnWrites& m_owner;
    };

    // True while a guard is open: the notice is the object's own write.
    bool Active() const { return m_depth > 0; }

private:
    int32_t m_depth = 0;
};

}  // namespace platform

// A buffer whose last byte sits just before a no-access page: code that
// reads or writes one byte past its end faults at once. The memory comes
// from a simulated machine's guarded heap, which nothing else shares.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/sim/sim_machine.h"

class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t cb) : size_(cb)
    {
        heap_.guardAllocations = true;
        data_ = static_cast<BYTE*>(heap_.Alloc(static_cast<DWORD>(cb)));
        if (data_ == nullptr)
            std::abort();
    }
    GuardedBuffer(size_t cb, const std::string& bytes) : GuardedBuffer(cb)
    {
        std::memcpy(data_, bytes.data(), bytes.size() < cb ? bytes.size() : cb);
    }
    ~GuardedBuffer() { heap_.Free(data_); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    BYTE* data() { return data_; }
    char* chars() { return reinterpret_cast<char*>(data_); }
    size_t size() const { return size_; }

    // Copies bytes so that their last one is the buffer's last; returns
    // where they begin.
    BYTE* PlaceAtEnd(const std::string& bytes)
    {
        if (bytes.size() > size_)
            std::abort();
        BYTE* p = data_ + size_ - bytes.size();
        std::memcpy(p, bytes.data(), bytes.size());
        return p;
    }

private:
    sim::Machine heap_;
    size_t size_;
    BYTE* data_;
};

// A buffer that lies against a no-access page, so that a scan reading one
// byte past its end (or before its start) faults at once instead of reading
// whatever follows.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace perf
{

class GuardedArea
{
public:
    explicit GuardedArea(size_t capacity)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        page_ = si.dwPageSize;
        span_ = (capacity + page_ - 1) / page_ * page_;
        base_ = static_cast<BYTE*>(
            VirtualAlloc(nullptr, span_ + 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_, page_, PAGE_NOACCESS, &old);
        VirtualProtect(base_ + page_ + span_, page_, PAGE_NOACCESS, &old);
    }
    ~GuardedArea() { VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedArea(const GuardedArea&) = delete;
    GuardedArea& operator=(const GuardedArea&) = delete;

    // Copies bytes so that they end against the guard page after them
    // (bAtEnd) or begin right after the guard page before them.
    const BYTE* Place(const std::string& bytes, bool bAtEnd)
    {
        if (bytes.size() > span_)
            return nullptr;
        BYTE* p = bAtEnd ? base_ + page_ + span_ - bytes.size() : base_ + page_;
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        return p;
    }

private:
    size_t page_ = 0;
    size_t span_ = 0;
    BYTE* base_ = nullptr;
};

} // namespace perf

// Memory that lies between two no-access pages, so that code reading or
// writing one byte before or past the bytes a test gives it faults at once
// instead of reading whatever follows.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

class GuardedArea
{
public:
    explicit GuardedArea(size_t capacity)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        page_ = si.dwPageSize;
        span_ = (capacity + page_ - 1) / page_ * page_;
        if (span_ == 0)
            span_ = page_;
        base_ = static_cast<BYTE*>(
            VirtualAlloc(nullptr, span_ + 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        if (base_ == nullptr || !VirtualProtect(base_, page_, PAGE_NOACCESS, &old) ||
            !VirtualProtect(base_ + page_ + span_, page_, PAGE_NOACCESS, &old))
            std::abort();
    }
    ~GuardedArea() { VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedArea(const GuardedArea&) = delete;
    GuardedArea& operator=(const GuardedArea&) = delete;

    // Room for cb bytes that end against the page after them (atEnd) or
    // begin right after the page before them.
    BYTE* Room(size_t cb, bool atEnd)
    {
        if (cb > span_)
            std::abort();
        return atEnd ? base_ + page_ + span_ - cb : base_ + page_;
    }

    // Copies bytes into such room and returns where they begin.
    BYTE* Place(const std::string& bytes, bool atEnd)
    {
        BYTE* p = Room(bytes.size(), atEnd);
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        return p;
    }

private:
    size_t page_ = 0;
    size_t span_ = 0;
    BYTE* base_ = nullptr;
};

// A buffer of cb bytes whose last byte sits just before a no-access page.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t cb) : area_(cb), size_(cb), data_(area_.Room(cb, true)) {}
    // Begins with bytes (as much of them as fits), as memory that held
    // something before.
    GuardedBuffer(size_t cb, const std::string& bytes) : GuardedBuffer(cb)
    {
        std::memcpy(data_, bytes.data(), bytes.size() < cb ? bytes.size() : cb);
    }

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
    GuardedArea area_;
    size_t size_;
    BYTE* data_;
};

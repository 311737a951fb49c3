// A set of device-class instance numbers, 0 to 255: the instances of a
// class that are listed there, and those detection found naming the
// product, so that removal deletes those without probing the class again.
#pragma once

#include "footprint.h"

class CInstanceSet
{
public:
    CInstanceSet() { Clear(); }

    void Clear()
    {
        for (unsigned i = 0; i < kBytes; ++i)
            m_abBits[i] = 0;
    }
    // Every number from the first instance to the last.
    void Fill()
    {
        for (unsigned i = 0; i < kBytes; ++i)
            m_abBits[i] = 0xFF;
    }
    void Add(int k) { m_abBits[Index(k)] |= Bit(k); }
    bool Has(int k) const { return (m_abBits[Index(k)] & Bit(k)) != 0; }
    bool IsEmpty() const
    {
        for (unsigned i = 0; i < kBytes; ++i)
            if (m_abBits[i] != 0)
                return false;
        return true;
    }

private:
    static const unsigned kInstances = fp::kLastInstance - fp::kFirstInstance + 1;
    static const unsigned kBytes = (kInstances + 7) / 8;
    static unsigned Index(int k) { return static_cast<unsigned>(k - fp::kFirstInstance) / 8; }
    static unsigned char Bit(int k)
    {
        return static_cast<unsigned char>(1u
                                          << (static_cast<unsigned>(k - fp::kFirstInstance) % 8));
    }

    unsigned char m_abBits[kBytes];
};

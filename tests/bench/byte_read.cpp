// In a library of its own, built as the product's code is (-Os for an i486):
// no SIMD, no unrolling, a load and an add for each byte. Out of line in its
// own file, so that the benchmark's repeats of it cannot be folded away.
#include "byte_read.h"

unsigned ReadEveryByte(const unsigned char* p, unsigned long cb)
{
    unsigned sum = 0;
    for (unsigned long i = 0; i < cb; ++i)
        sum += p[i];
    return sum;
}

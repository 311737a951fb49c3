/*
 * Bounded text formatting, comparison and memory loops, none of which keeps state between calls.
 * RtFormat walks the format once and sends every byte through a Sink; the first byte refused or
 * conversion not understood ends the walk and empties the buffer. RtCopyString takes the same
 * path, so it shares that limit and that failure result.
 */
#include "rt.h"

#include <stdarg.h>

namespace
{

// Appends one byte; false once the buffer (with room for the zero) is full.
struct Sink {
    char* buf;
    size_t cb;
    size_t len;
    bool Put(char c)
    {
        // With cb 4, three bytes are taken and the fourth is refused, so buf[len] stays free for
        // the zero.
        if (len + 1 >= cb)
            return false;
        buf[len++] = c;
        return true;
    }
};

// Digits are gathered lowest first and put out backwards. The sign counts towards width: -5 at
// width 4 gives -005.
bool PutNumber(Sink& out, unsigned long value, bool negative, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative && !out.Put('-'))
        return false;
    for (int pad = (negative ? n + 1 : n); pad < width; ++pad)
        if (!out.Put('0'))
            return false;
    while (n > 0)
        if (!out.Put(digits[--n]))
            return false;
    return true;
}

char FoldAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

int RtFormat(char* buf, size_t cb, const char* fmt, ...)
{
    if (cb == 0)
        return -1;
    Sink out = {buf, cb, 0};
    va_list args;
    va_start(args, fmt);
    bool ok = true;
    // A lone '%' leaves p beyond the terminating zero after ++p; testing ok first prevents a read
    // there.
    for (const char* p = fmt; ok && *p; ++p) {
        if (*p != '%') {
            ok = out.Put(*p);
            continue;
        }
        ++p;
        int width = 0;
        if (*p == '0') {
            ++p;
            if (*p < '1' || *p > '9') {
                ok = false;
                break;
            }
            width = *p++ - '0';
        }
        switch (*p) {
        case 's': {
            const char* s = va_arg(args, const char*);
            if (s == NULL) {
                ok = false;
                break;
            }
            while (ok && *s)
                ok = out.Put(*s++);
            break;
        }
        case 'd': {
            int v = va_arg(args, int);
            // Subtracting in unsigned arithmetic gives the lowest int its magnitude, 2147483648,
            // where negating it as an int would overflow.
            unsigned long mag =
                v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
            ok = PutNumber(out, mag, v < 0, width);
            break;
        }
        case 'u':
            ok = PutNumber(out, va_arg(args, unsigned int), false, width);
            break;
        case '%':
            ok = width == 0 && out.Put('%');
            break;
        default:
            ok = false; // unknown conversion or a lone '%' at the end
            break;
        }
    }
    va_end(args);
    if (!ok) {
        buf[0] = '\0';
        return -1;
    }
    buf[out.len] = '\0';
    return static_cast<int>(out.len);
}

int RtStrNICmp(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(FoldAZ(a[i]));
        unsigned char cb = static_cast<unsigned char>(FoldAZ(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both bytes are equal here, so a zero ends both texts and nothing past it is read.
        if (ca == 0)
            return 0;
    }
    return 0;
}

size_t RtStrLen(const char* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

bool RtCopyString(char* dst, size_t cb, const char* src)
{
    return RtFormat(dst, cb, "%s", src) >= 0;
}

void RtFill(void* dst, int value, size_t n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    while (n--)
        *d++ = static_cast<unsigned char>(value);
}

// Copies from the lowest byte up, so where the blocks overlap, dst must not lie above src.
void RtCopy(void* dst, const void* src, size_t n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    while (n--)
        *d++ = *s++;
}

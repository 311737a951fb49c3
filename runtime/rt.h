// The few C-library pieces the program needs, written here so that the
// product links no C runtime and starts on a Windows 95 without MSVCRT.DLL.
#pragma once

#include <stddef.h>

// Bounded formatting. Understands %s, %d, %u, %04d (any zero-padded width
// from 1 to 9) and %%. Writes at most cb bytes including the terminating zero.
// Returns the length written, or -1 when the text would not fit (or cb is 0,
// or the format holds anything else); after -1 the buffer holds an empty
// string when cb > 0, so a truncated path can never be used by mistake.
int RtFormat(char* buf, size_t cb, const char* fmt, ...);

// Case-insensitive comparison of at most n characters that folds only the
// letters A to Z; every other byte (Shift-JIS lead and trail bytes included)
// must be equal. Stops at the first zero byte in either text, so a text that
// is shorter than n characters equals only a text of the same length.
// Returns <0, 0 or >0 like strnicmp.
int RtStrNICmp(const char* a, const char* b, size_t n);

size_t RtStrLen(const char* s);

// Copies src into dst (cb bytes). Returns false, leaving dst empty, when it
// does not fit.
bool RtCopyString(char* dst, size_t cb, const char* src);

void RtFill(void* dst, int value, size_t n);
void RtCopy(void* dst, const void* src, size_t n);

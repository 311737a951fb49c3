// The floor the scan is measured against: a reader that looks at every byte
// of a buffer, one at a time, built with the product's own compiler flags.
#pragma once

// The sum of the cb bytes at p, so that no byte's load can be left out.
unsigned ReadEveryByte(const unsigned char* p, unsigned long cb);

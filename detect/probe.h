// The registry probe: reading a value of a key under HKEY_LOCAL_MACHINE as
// text, and the numbered instances of a device class. Every class scan
// (detection, the test for what is left, removal) visits the numbers its
// listing of the class gives (class_list.h) through these, addressed by
// number, so deletions do not disturb it. They keep nothing between calls.
#pragma once

#include <windows.h>

#include "../host/host.h"
#include "footprint.h"

// Reads a value under HKEY_LOCAL_MACHINE into pszValue as text terminated
// after the bytes stored. True when read; otherwise false with pszDefault in
// the buffer.
bool ReadMachineValue(const char* pszKeyPath, const char* pszValueName,
                      char pszValue[kPathBufferSize], const char* pszDefault);

// True when a value of an open key reads as text (as ReadMachineValue reads
// it) and matches e: several tests of one key in one open.
bool KeyValueMatches(HKEY hKey, const char* pszValueName, const fp::ExpectedText& e);

// Prints the key of instance k of a device class (a K row with "%s") into
// pszKeyPath and probes a value of it into pszValue. ReadMachineValue's
// result; false when the path does not fit.
bool ProbeClassInstance(const char* pszClassKeyFormat, int k, const char* pszValueName,
                        char pszKeyPath[kPathBufferSize], char pszValue[kPathBufferSize]);

// True when that value was read and matches e; the instance's key path is
// left in pszKeyPath.
bool InstanceMatches(const char* pszClassKeyFormat, int k, const char* pszValueName,
                     const fp::ExpectedText& e, char pszKeyPath[kPathBufferSize]);

// What ProbeInstanceThen found.
enum InstanceProbe {
    PROBE_NOT_READ,  // the first value could not be read
    PROBE_NO_MATCH,  // it was read and does not match
    PROBE_MATCH,     // it matches; the second value could not be read
    PROBE_BOTH_READ, // it matches, and the second value was read
};

// Probes the first value of instance k of a device class and, only when it
// matches e, the second value of the same key, in the same open, each into
// its buffer (ProbeDefault where it cannot be read; pszSecond is left alone
// unless the first matches), the key's path into pszKeyPath.
InstanceProbe ProbeInstanceThen(const char* pszClassKeyFormat, int k, const char* pszFirstName,
                                const fp::ExpectedText& e, const char* pszSecondName,
                                char pszKeyPath[kPathBufferSize], char pszFirst[kPathBufferSize],
                                char pszSecond[kPathBufferSize]);

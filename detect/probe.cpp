/*
 * Reads registry values as text and compares them with expected texts. Reads by key path or by
 * class instance open the key here, while a caller with an open key passes its handle; all end in
 * one query routine that yields terminated text or the caller's default. A failed read is reported
 * apart from the text, so a default is never compared as if it had been read.
 */
#include "probe.h"

#include "../host/handles.h"
#include "../runtime/rt.h"
#include "match.h"
#include "presence.h"
#include "row_path.h"

namespace
{

// Queries a value of an open key into pszValue as text terminated after the
// bytes stored. False, with pszDefault in the buffer, when it cannot be read
// as such.
bool QueryText(HKEY hKey, const char* pszValueName, char pszValue[kPathBufferSize],
               const char* pszDefault)
{
    // Goes in as the buffer's size and comes back as the number of bytes stored.
    DWORD cb = kPathBufferSize;
    LONG rc = HostRegQueryValue(hKey, pszValueName, reinterpret_cast<BYTE*>(pszValue), &cb);
    if (rc == ERROR_SUCCESS && cb <= kPathBufferSize) {
        // The value is exactly the bytes returned: Windows adds no zero
        // after a REG_BINARY or REG_DWORD, so the text ends after them.
        if (cb < kPathBufferSize) {
            // With 6 bytes stored the zero goes to index 6; an empty value gives "" and still
            // counts as read. At 260 bytes this write would fall outside the buffer.
            pszValue[cb] = '\0';
            return true;
        }
        // All 260 bytes: text only when it ends inside them.
        for (unsigned i = 0; i < kPathBufferSize; ++i)
            if (pszValue[i] == '\0')
                return true;
    }
    RtCopyString(pszValue, kPathBufferSize, pszDefault);
    return false;
}

} // namespace

bool KeyValueMatches(HKEY hKey, const char* pszValueName, const fp::ExpectedText& e)
{
    char szValue[kPathBufferSize];
    return QueryText(hKey, pszValueName, szValue, fp::ProbeDefault) && ValueMatches(szValue, e);
}

bool ReadMachineValue(const char* pszKeyPath, const char* pszValueName,
                      char pszValue[kPathBufferSize], const char* pszDefault)
{
    CKey key(pszKeyPath);
    if (!key.IsOpen()) {
        RtCopyString(pszValue, kPathBufferSize, pszDefault);
        return false;
    }
    return QueryText(key, pszValueName, pszValue, pszDefault);
}

// Opens the instance once for both values. The second is queried only after the first matches, so
// pszSecond is left untouched on PROBE_NOT_READ and PROBE_NO_MATCH, and holds the default on
// PROBE_MATCH. pszFirst is filled on every path.
InstanceProbe ProbeInstanceThen(const char* pszClassKeyFormat, int k, const char* pszFirstName,
                                const fp::ExpectedText& e, const char* pszSecondName,
                                char pszKeyPath[kPathBufferSize], char pszFirst[kPathBufferSize],
                                char pszSecond[kPathBufferSize])
{
    if (!PrintInstanceKey(pszKeyPath, pszClassKeyFormat, k)) {
        RtCopyString(pszFirst, kPathBufferSize, fp::ProbeDefault);
        return PROBE_NOT_READ;
    }
    CKey key(pszKeyPath);
    if (!key.IsOpen()) {
        RtCopyString(pszFirst, kPathBufferSize, fp::ProbeDefault);
        return PROBE_NOT_READ;
    }
    if (!QueryText(key, pszFirstName, pszFirst, fp::ProbeDefault))
        return PROBE_NOT_READ;
    if (!ValueMatches(pszFirst, e))
        return PROBE_NO_MATCH;
    return QueryText(key, pszSecondName, pszSecond, fp::ProbeDefault) ? PROBE_BOTH_READ
                                                                      : PROBE_MATCH;
}

bool ProbeClassInstance(const char* pszClassKeyFormat, int k, const char* pszValueName,
                        char pszKeyPath[kPathBufferSize], char pszValue[kPathBufferSize])
{
    // Without a complete key path nothing is opened, but the caller still gets terminated text.
    if (!PrintInstanceKey(pszKeyPath, pszClassKeyFormat, k)) {
        RtCopyString(pszValue, kPathBufferSize, fp::ProbeDefault);
        return false;
    }
    return ReadMachineValue(pszKeyPath, pszValueName, pszValue, fp::ProbeDefault);
}

bool InstanceMatches(const char* pszClassKeyFormat, int k, const char* pszValueName,
                     const fp::ExpectedText& e, char pszKeyPath[kPathBufferSize])
{
    char szValue[kPathBufferSize];
    // The comparison runs only after a successful read; pszKeyPath keeps the instance's path for
    // the caller.
    return ProbeClassInstance(pszClassKeyFormat, k, pszValueName, pszKeyPath, szValue) &&
           ValueMatches(szValue, e);
}

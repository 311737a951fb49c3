// What the host hands over, held so that it goes back by itself: each class
// takes a key, a file or a heap block from one host call and gives it back
// through the matching call when it goes out of scope, on every path out of
// the block that took it. Nothing is given back that was not handed over: a
// failed open or allocation leaves nothing to return.
#pragma once

#include "host.h"

// A key under HKEY_LOCAL_MACHINE opened for reading (HostRegOpenKey).
class CKey
{
public:
    explicit CKey(const char* path) : m_lResult(HostRegOpenKey(path, &m_hKey)) {}
    ~CKey()
    {
        if (m_lResult == ERROR_SUCCESS)
            HostRegCloseKey(m_hKey);
    }

    // HostRegOpenKey's answer: 0 when the key is open, 2 when it is missing,
    // another code (5: no access) when it is there but cannot be read.
    LONG Result() const { return m_lResult; }
    bool IsOpen() const { return m_lResult == ERROR_SUCCESS; }
    // The open key, for HostRegQueryValue; only while IsOpen().
    operator HKEY() const { return m_hKey; }

private:
    CKey(const CKey&);
    CKey& operator=(const CKey&);
    HKEY m_hKey; // written by HostRegOpenKey before m_lResult is set
    LONG m_lResult;
};

// An existing file opened for reading (HostOpenFileForRead).
class CFile
{
public:
    explicit CFile(const char* path) : m_hFile(HostOpenFileForRead(path)) {}
    ~CFile()
    {
        if (m_hFile != INVALID_HANDLE_VALUE)
            HostCloseFile(m_hFile);
    }

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // The open file, for HostGetFileSize and HostReadFile; only while IsOpen().
    operator HANDLE() const { return m_hFile; }

private:
    CFile(const CFile&);
    CFile& operator=(const CFile&);
    HANDLE m_hFile;
};

// cb bytes from the heap (HostAlloc), or none when the heap cannot give them.
class CHeapBlock
{
public:
    explicit CHeapBlock(DWORD cb) : m_p(HostAlloc(cb)) {}
    // HostFree gives nothing back for NULL.
    ~CHeapBlock() { HostFree(m_p); }

    // The block, or NULL when the heap gave none.
    BYTE* Bytes() const { return static_cast<BYTE*>(m_p); }

private:
    CHeapBlock(const CHeapBlock&);
    CHeapBlock& operator=(const CHeapBlock&);
    void* m_p;
};

// The registry probe and the numbered class scans.
#include "../app/uninst_dlg.h"
#include "../host/host.h"
#include "footprint.h"
#include "match.h"
#include "probe.h"

int CUninstallDlg::ReadMachineValue(const char* pszKeyPath, const char* pszValueName,
                                    char* pszValue, const char* pszDefault)
{
    HKEY hKey;
    if (HostRegOpenKey(pszKeyPath, &hKey) == ERROR_SUCCESS) {
        DWORD cb = kPathBufferSize;
        LONG rc = HostRegQueryValue(hKey, pszValueName, reinterpret_cast<BYTE*>(pszValue), &cb);
        HostRegCloseKey(hKey);
        if (rc == ERROR_SUCCESS && cb <= kPathBufferSize) {
            // The value is exactly the bytes returned: Windows adds no zero
            // after a REG_BINARY or REG_DWORD, so the text ends after them.
            if (cb < kPathBufferSize) {
                pszValue[cb] = '\0';
                return 1;
            }
            // All 260 bytes: text only when it ends inside them.
            for (unsigned i = 0; i < kPathBufferSize; ++i)
                if (pszValue[i] == '\0')
                    return 1;
        }
    }
    RtCopyString(pszValue, kPathBufferSize, pszDefault);
    return 0;
}

bool PrintInstanceKey(char* pszKeyPath, const char* pszClassKeyFormat, int k)
{
    char szInstance[8];
    return RtFormat(szInstance, sizeof(szInstance), fp::InstanceFormat, k) >= 0 &&
           RtFormat(pszKeyPath, kPathBufferSize, pszClassKeyFormat, szInstance) >= 0;
}

int CUninstallDlg::ProbeClassInstance(const char* pszClassKeyFormat, int k,
                                      const char* pszValueName, char* pszKeyPath, char* pszValue)
{
    if (!PrintInstanceKey(pszKeyPath, pszClassKeyFormat, k)) {
        RtCopyString(pszValue, kPathBufferSize, fp::ProbeDefault);
        return 0;
    }
    return ReadMachineValue(pszKeyPath, pszValueName, pszValue, fp::ProbeDefault);
}

BOOL CUninstallDlg::InstanceMatches(const char* pszClassKeyFormat, int k, const char* pszValueName,
                                    const fp::ExpectedText& e, char* pszKeyPath)
{
    char szValue[kPathBufferSize];
    if (ProbeClassInstance(pszClassKeyFormat, k, pszValueName, pszKeyPath, szValue) != 1)
        return FALSE;
    return ValueMatches(szValue, e) ? TRUE : FALSE;
}

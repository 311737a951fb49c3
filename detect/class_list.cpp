#include "class_list.h"

#include "../host/host.h"
#include "../runtime/rt.h"

namespace
{

const DWORD kNumbers = fp::kLastInstance - fp::kFirstInstance + 1;

// The class key: the row printed with an empty instance, without the
// backslash it then ends in. False when it does not fit.
bool PrintClassKey(char pszKey[kPathBufferSize], const char* pszClassKeyFormat)
{
    int cch = RtFormat(pszKey, kPathBufferSize, pszClassKeyFormat, "");
    if (cch <= 0)
        return false;
    if (pszKey[cch - 1] == '\\')
        pszKey[cch - 1] = '\0';
    return true;
}

} // namespace

int InstanceNumberOf(const char* pszName)
{
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        if (pszName[i] < '0' || pszName[i] > '9')
            return -1;
        k = k * 10 + (pszName[i] - '0');
    }
    return pszName[4] == '\0' && k >= fp::kFirstInstance && k <= fp::kLastInstance ? k : -1;
}

void ListClassInstances(const char* pszClassKeyFormat, CInstanceSet& visit)
{
    visit.Clear();
    char szKey[kPathBufferSize];
    HKEY hKey;
    if (!PrintClassKey(szKey, pszClassKeyFormat)) {
        visit.Fill();
        return;
    }
    LONG rc = HostRegOpenKeyToList(szKey, &hKey);
    if (rc == ERROR_FILE_NOT_FOUND)
        return;
    if (rc != ERROR_SUCCESS) {
        // Denied: the numbers may still open one by one.
        visit.Fill();
        return;
    }
    DWORD cSubKeys;
    if (HostRegCountSubKeys(hKey, &cSubKeys) != ERROR_SUCCESS || cSubKeys > kNumbers) {
        visit.Fill();
    } else {
        // The count bounds the listing: no call past the last name.
        for (DWORD i = 0; i < cSubKeys; ++i) {
            char szName[kPathBufferSize];
            rc = HostRegEnumSubKey(hKey, i, szName);
            if (rc == ERROR_NO_MORE_ITEMS)
                break;
            // A name too long for the buffer is no instance; any other
            // failure leaves the listing unknown.
            if (rc == ERROR_SUCCESS) {
                int k = InstanceNumberOf(szName);
                if (k >= 0)
                    visit.Add(k);
            } else if (rc != ERROR_MORE_DATA) {
                visit.Fill();
                break;
            }
        }
    }
    HostRegCloseKey(hKey);
}

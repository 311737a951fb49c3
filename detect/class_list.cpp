#include "class_list.h"

#include "../host/host.h"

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
    // The class key: the row up to the backslash before its "%s".
    char szKey[kPathBufferSize];
    unsigned n = 0;
    while (pszClassKeyFormat[n] != '%' && n < kPathBufferSize - 1) {
        szKey[n] = pszClassKeyFormat[n];
        ++n;
    }
    szKey[n != 0 ? n - 1 : 0] = '\0';
    HKEY hKey;
    LONG rc = HostRegOpenKeyToList(szKey, &hKey);
    if (rc == ERROR_FILE_NOT_FOUND)
        return;
    // Denied, or more sub-keys than numbers, or no count, or a listing that
    // fails part way: every number is probed, as it always was.
    bool bEvery = true;
    if (rc == ERROR_SUCCESS) {
        DWORD cSubKeys;
        if (HostRegCountSubKeys(hKey, &cSubKeys) == ERROR_SUCCESS &&
            cSubKeys <= static_cast<DWORD>(fp::kLastInstance - fp::kFirstInstance + 1)) {
            bEvery = false;
            // The count bounds the listing: no call past the last name. A
            // name too long for the buffer is no instance.
            for (DWORD i = 0; i < cSubKeys; ++i) {
                char szName[kPathBufferSize];
                rc = HostRegEnumSubKey(hKey, i, szName);
                if (rc == ERROR_NO_MORE_ITEMS)
                    break;
                if (rc == ERROR_SUCCESS) {
                    int k = InstanceNumberOf(szName);
                    if (k >= 0)
                        visit.Add(k);
                } else if (rc != ERROR_MORE_DATA) {
                    bEvery = true;
                    break;
                }
            }
        }
        HostRegCloseKey(hKey);
    }
    if (bEvery)
        visit.Fill();
}

// Deleting a registry key with every key below it, at any depth.
//
// Windows 95/98/Me delete a key with its subtree, Wine's emulation of them
// stops early when sibling sub-keys have names of equal or growing length,
// and the NT line refuses a key that has sub-keys: so the sub-keys go first,
// depth first, each through a handle to its parent. The NT line also opens at
// most 32 levels in one call, so the walk opens one level at a time.
//
// Whatever the depth, the walk holds at most two keys open and a fixed amount
// of stack: it keeps the current key and its parent, and when it has to climb
// higher than that parent it closes both and walks down again from the top.
// What it remembers of the tree is, per level, how many children could not be
// deleted: those are passed over on the way down (the registry lists children
// in a fixed order, so they are the first ones listed), and a key that keeps
// such a child is not deleted either. Below the levels it counts, a failure
// counts against the deepest counted ancestor, whose subtree is then left
// whole: more is kept than strictly needed, and the walk still ends.
//
// A deletion counts only once the key no longer opens: a registry that
// reports a key deleted and still lists it would otherwise be walked into
// again and again.
//
// The registry is a template parameter so that the walk can be tried against
// a registry that misbehaves; the product uses Win32's (host_win32.cpp).
//   LONG Open(HKEY hParent, const char* name, HKEY* phKey);   // one level down
//   LONG Enum(HKEY hKey, DWORD index, char* name, DWORD* pcch); // RegEnumKeyExA
//   LONG Delete(HKEY hParent, const char* name);               // RegDeleteKeyA
//   void Close(HKEY hKey);
#pragma once

#include <windows.h>

namespace regtree
{

// Levels below the key whose failed children are counted one by one.
const int kCountedLevels = 512;

template <class Registry> class TreeWalk
{
public:
    TreeWalk(Registry& reg, HKEY hTop, const char* path) : reg_(reg), hTop_(hTop), path_(path)
    {
        for (int i = 0; i < kCountedLevels; ++i)
            skip_[i] = 0;
        deepest_ = 0;
        failure_ = ERROR_SUCCESS;
    }

    // 0 exactly when the key is gone; the registry's code when it could not
    // be opened at the start (2 when it did not exist); another error code
    // when it, or a key below it, is left.
    LONG Run()
    {
        bool started = false;
        for (;;) {
            HKEY hKey;
            LONG rc = reg_.Open(hTop_, path_, &hKey);
            if (rc != ERROR_SUCCESS) {
                if (!started)
                    return rc;
                // Gone meanwhile (the system deleted it with its last child).
                return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
            }
            started = true;
            LONG result;
            if (Descend(hKey, &result))
                return result;
        }
    }

private:
    // One walk down from the top. Returns true with the result when the key
    // itself was dealt with; false when the walk has to start again.
    bool Descend(HKEY hKey, LONG* pResult)
    {
        HKEY hParent = hTop_; // NULL: given up on the way, the key's name is lost
        const char* pszName = path_;
        int depth = 0;
        for (;;) {
            DWORD cch = sizeof(child_);
            LONG e = reg_.Enum(hKey, depth < kCountedLevels ? skip_[depth] : 0, child_, &cch);
            if (e == ERROR_SUCCESS) {
                HKEY hChild;
                LONG o = reg_.Open(hKey, child_, &hChild);
                if (o == ERROR_SUCCESS) {
                    CloseParent(hParent);
                    hParent = hKey;
                    hKey = hChild;
                    CopyName(name_, child_);
                    pszName = name_;
                    ++depth;
                    continue;
                }
                // A child that cannot be opened cannot be emptied: it stays.
                failure_ = o;
                if (ChildDone(depth, false)) {
                    reg_.Close(hKey);
                    CloseParent(hParent);
                    return false;
                }
                continue;
            }

            // Every child the key could list is gone or passed over. A key
            // whose children cannot all be listed, or that keeps one, stays.
            bool deletable =
                e == ERROR_NO_MORE_ITEMS && (depth >= kCountedLevels || skip_[depth] == 0);
            if (e != ERROR_NO_MORE_ITEMS)
                failure_ = e;
            if (deletable && hParent == NULL) {
                reg_.Close(hKey);
                return false; // its parent is reached again from the top
            }
            reg_.Close(hKey);
            bool gone = deletable && DeleteAndLook(hParent, pszName);
            if (depth == 0) {
                *pResult = gone ? ERROR_SUCCESS
                                : (failure_ != ERROR_SUCCESS ? failure_ : ERROR_ACCESS_DENIED);
                return true;
            }
            --depth;
            // Without the parent's handle (given up on the way down), the
            // walk goes on from the top; what it counted is kept.
            if (ChildDone(depth, gone) || hParent == NULL) {
                CloseParent(hParent);
                return false;
            }
            hKey = hParent;
            hParent = depth == 0 ? hTop_ : NULL;
            pszName = depth == 0 ? path_ : NULL;
        }
    }

    bool DeleteAndLook(HKEY hParent, const char* pszName)
    {
        LONG d = reg_.Delete(hParent, pszName);
        if (d != ERROR_SUCCESS) {
            failure_ = d;
            return false;
        }
        HKEY hCheck;
        LONG o = reg_.Open(hParent, pszName, &hCheck);
        if (o == ERROR_FILE_NOT_FOUND)
            return true;
        if (o == ERROR_SUCCESS)
            reg_.Close(hCheck);
        failure_ = ERROR_ACCESS_DENIED;
        return false;
    }

    // A child of the key at depth is done with: deleted, or left. What was
    // counted below it is forgotten (the next child at its place is another
    // key). Returns true when the walk must start again from the top: the
    // failure was counted against an ancestor above the current key.
    bool ChildDone(int depth, bool deleted)
    {
        int level = depth < kCountedLevels ? depth : kCountedLevels - 1;
        if (!deleted)
            ++skip_[level];
        for (int i = level + 1; i <= deepest_; ++i)
            skip_[i] = 0;
        deepest_ = level;
        return !deleted && level != depth;
    }

    // The parent the walk holds, if it holds one: not the top, which is
    // the caller's.
    void CloseParent(HKEY hParent)
    {
        if (hParent != NULL && hParent != hTop_)
            reg_.Close(hParent);
    }

    static void CopyName(char* dst, const char* src)
    {
        // Both buffers are MAX_PATH bytes and src came back from RegEnumKeyExA
        // with its zero inside them.
        int i = 0;
        while ((dst[i] = src[i]) != '\0' && i < MAX_PATH - 1)
            ++i;
        dst[MAX_PATH - 1] = '\0';
    }

    Registry& reg_;
    HKEY hTop_;
    const char* path_;
    DWORD skip_[kCountedLevels]; // children left, per level of the current path
    int deepest_;                // skip_ beyond it are all 0
    LONG failure_;
    char name_[MAX_PATH];  // the current key's name below its parent
    char child_[MAX_PATH]; // the child being listed
};

template <class Registry> LONG DeleteTree(Registry& reg, HKEY hTop, const char* path)
{
    TreeWalk<Registry> walk(reg, hTop, path);
    return walk.Run();
}

} // namespace regtree

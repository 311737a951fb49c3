// Deleting a registry key with every key below it.
//
// RegDeleteKeyA takes a key without sub-keys on every Windows, and on
// Windows 95/98/Me a key with its whole subtree; the NT line refuses a key
// that has sub-keys, and Wine, whichever Windows it plays, refuses it or
// stops partway. So the walk tries that one call first, on the top key and
// on every key it lists, and goes into a key only when the call refuses it:
// then the sub-keys go first, depth first, and the key is deleted only once
// nothing below it stays (on 95/98/Me deleting it would take a key that has
// to stay along with it). A leaf costs one call, a key whose children are
// leaves two calls a child (list it, delete it) and a few for itself.
//
// The walk keeps the path of the current key, from the registry's root, and
// per level how many children it passed over and whether one of them stays:
// the registry lists children in a fixed order, so those are the first ones
// listed, and the next one listed is the next to delete. It holds the
// current key open while it lists it. To delete a key it went into and open
// its parent again, it names the key by its path below a key it holds open
// (the root at first): one call names at most MAX_PATH - 1 characters, so on
// a long path it keeps a few keys open on the way down, each at most that
// far below the one above, the nearest from the root first. Climbing above
// the ones it keeps, it opens them again from the root. A key it went into
// is opened about twice (to be listed, and again after the child it went
// into); a tree whose path fills many calls adds the reopenings, far fewer
// than the keys while the names are short.
//
// A key whose path does not fit in kPathBytes, or that lies more than
// kLevels below the top, is left with its subtree, and the keys above it
// stay: the walk says the key is still there.
//
// Key names are text in the system's ANSI code page, and in a double-byte
// one the second byte of a character may be 0x5C, the backslash (in 932, on
// a Japanese Windows: 表, ソ, 十, 能). So the walk never looks for a
// backslash in the path: it keeps where the path of each level ends as it
// goes down, and climbs and splits a long path only there. That holds on
// every code page with no table of lead bytes: 932's would take the é (0xE9)
// of a 1252 name for a lead byte and the backslash after it for its second.
//
// A deletion below the top counts only once the key is no longer listed: the
// walk lists the same place again, and a registry that reports a key deleted
// and still lists it there has kept it (it would otherwise be deleted again
// and again). The top key's is taken at the registry's word: the program
// looks at it again anyway. A child that answers 2 is gone, or is listed
// under a name that cannot be opened again (Wine lists characters outside the
// ANSI code page as '?'): the walk lists its place once more (another child
// stands there when it was deleted meanwhile) and passes it over when the
// same name comes back. Such a child does not keep its parent: deleting the
// parent then tells whether it is still there.
//
// The registry is a template parameter so that the walk can be tried against
// a registry that misbehaves; the product uses Win32's (host_win32.cpp).
//   LONG Open(HKEY hParent, const char* path, HKEY* phKey);     // RegOpenKeyExA
//   LONG Enum(HKEY hKey, DWORD index, char* name, DWORD* pcch); // RegEnumKeyExA
//   LONG Delete(HKEY hParent, const char* path);                // RegDeleteKeyA
//   void Close(HKEY hKey);
#pragma once

#include <windows.h>

namespace regtree
{

// The longest path, from the registry's root, that the walk keeps: a chain
// of more than 3000 keys with names of four characters.
const int kPathBytes = 16384;
// The most levels below the top key that the walk goes into.
const int kLevels = 4096;
// The keys it keeps open on the way down, as starting points for the calls
// that name a key by its path.
const int kAnchors = 8;
// The anchors are a ring indexed with a mask.
static_assert((kAnchors & (kAnchors - 1)) == 0, "kAnchors is a power of two");
// A level's count of children passed over, and the mark that one of them
// stays. No key has 2^31 sub-keys: the count cannot run over.
const DWORD kKept = 0x80000000;

// What the walk knows of the child last listed at the current place when it
// lists that place again: the child answered 2 (kGone), or the registry said
// it deleted it (kGone | kKept). Listed there still, it is passed over, and
// in the second case it stays.
const DWORD kGone = 1;

// The walk's memory: the program keeps it in zero-filled static data.
struct Storage {
    struct {
        HKEY h;
        int level; // below the top key: its path ends at end[level]
    } anchor[kAnchors];
    DWORD level[kLevels];
    int end[kLevels]; // where the path of the key at each level ends in path
    char path[kPathBytes];
    char name[MAX_PATH]; // a name as it is listed, before it joins the path
};

template <class Registry> class TreeWalk
{
public:
    TreeWalk(Registry& reg, HKEY hRoot, Storage& s) : reg_(reg), hRoot_(hRoot), s_(s) {}

    // 0 when the key is gone, also when it went during the walk, or when the
    // registry said it deleted it; 2 when it did not exist (the only time 2
    // is returned); another error code when it is still there.
    LONG Run(const char* top)
    {
        char* path = s_.path;
        len_ = 0;
        while ((path[len_] = top[len_]) != '\0')
            if (++len_ == MAX_PATH)
                return ERROR_FILENAME_EXCED_RANGE;
        depth_ = 0;
        s_.level[0] = 0;
        s_.end[0] = len_;
        held_ = first_ = 0;
        failure_ = ERROR_ACCESS_DENIED; // until a call says why a key stays
        DWORD again = 0;                // of the child last listed here, as kGone says
        // The top is deleted as though it had been listed and emptied: one
        // call when the registry takes it.
        bool tried = false;
        bool listing = false;
        LONG e = ERROR_NO_MORE_ITEMS;
        HKEY hKey;
        for (;;) {
            DWORD& level = s_.level[depth_];
            if (listing) {
                char* name = path + len_ + 1;
                DWORD cch = kPathBytes - len_ - 1;
                if (cch > MAX_PATH)
                    cch = MAX_PATH;
                e = reg_.Enum(hKey, level & ~kKept, s_.name, &cch);
                if (e == ERROR_SUCCESS) {
                    // Into the path, over the name last listed at this place.
                    for (int i = 0;; ++i) {
                        if (name[i] != s_.name[i])
                            again = 0;
                        if ((name[i] = s_.name[i]) == '\0')
                            break;
                    }
                    if (again) {
                        // Still listed: kept, or a name that does not open.
                        level = (level | (again & kKept)) + 1;
                        again = 0;
                        continue;
                    }
                    LONG d = reg_.Delete(hKey, name);
                    if (d != ERROR_SUCCESS && d != ERROR_FILE_NOT_FOUND) {
                        // Refused: emptied first, when it can be opened.
                        HKEY hChild;
                        d = depth_ + 1 < kLevels ? reg_.Open(hKey, name, &hChild)
                                                 : ERROR_FILENAME_EXCED_RANGE;
                        if (d == ERROR_SUCCESS) {
                            reg_.Close(hKey);
                            hKey = hChild;
                            path[len_] = '\\';
                            len_ += 1 + cch;
                            s_.level[++depth_] = 0;
                            s_.end[depth_] = len_;
                            continue;
                        }
                    }
                    if (d == ERROR_SUCCESS)
                        again = kGone | kKept;
                    else if (d == ERROR_FILE_NOT_FOUND)
                        again = kGone;
                    else
                        level = (level | Fail(d)) + 1; // it cannot be emptied
                    continue;
                }
                reg_.Close(hKey);
            }

            // The key's listing has ended with e. Unless something below it
            // stays or could not be listed, it is deleted.
            if (e != ERROR_NO_MORE_ITEMS)
                level |= Fail(e);
            LONG o = Reach();
            if (o == ERROR_SUCCESS && (level & kKept) == 0) {
                o = reg_.Delete(base_, rel_);
            } else if (o == ERROR_SUCCESS && depth_ == 0) {
                // The top stays unless it went meanwhile: it is gone
                // exactly when it no longer opens.
                HKEY hLook;
                o = reg_.Open(base_, rel_, &hLook);
                if (o == ERROR_SUCCESS) {
                    reg_.Close(hLook);
                    return failure_;
                }
            }
            Fail(o);
            if (depth_ == 0) {
                // Reach gave back every key it held: they were all below the
                // top. The top's deletion is taken at the registry's word:
                // the program looks at every key it deleted again before it
                // tells the user anything, and that look is the one that
                // counts. 2 at the first try: it was never there.
                if (o == ERROR_SUCCESS || o == ERROR_FILE_NOT_FOUND)
                    return tried ? ERROR_SUCCESS : o;
                if (tried)
                    return failure_;
                // Refused: it has sub-keys, or may not be deleted. Opened to
                // be emptied, or looked at when it cannot be.
                tried = true;
            } else {
                // Up to the parent, and on with its listing at the key's
                // place, which tells whether the key went: listed there
                // still, it stays. A parent that no longer opens is taken as
                // one whose listing failed.
                len_ = s_.end[--depth_];
                path[len_] = '\0';
                again = kGone | kKept;
            }
            e = Reach();
            if (e == ERROR_SUCCESS)
                e = reg_.Open(base_, rel_, &hKey);
            listing = e == ERROR_SUCCESS;
        }
    }

private:
    // Finds a key held open above the current one (path up to len_), base_,
    // and the path that names the current one below it in one call, rel_.
    // 0, or the code of an open on the way there that failed.
    LONG Reach()
    {
        // The keys held at the current key or below it are no longer above it.
        while (held_ > first_ && s_.anchor[(held_ - 1) & (kAnchors - 1)].level >= depth_)
            reg_.Close(s_.anchor[--held_ & (kAnchors - 1)].h);
        // None above it held, and one further up given back: from the root.
        if (held_ == first_)
            held_ = first_ = 0;
        for (;;) {
            base_ = hRoot_;
            int from = 0;
            int lv = 0; // the top's path is shorter than MAX_PATH
            if (held_) {
                base_ = s_.anchor[(held_ - 1) & (kAnchors - 1)].h;
                lv = s_.anchor[(held_ - 1) & (kAnchors - 1)].level;
                from = s_.end[lv++] + 1;
            }
            rel_ = s_.path + from;
            if (len_ - from < MAX_PATH)
                return ERROR_SUCCESS;
            // One call further down: as many levels as it can name. Every
            // name is shorter than MAX_PATH, so one level fits.
            while (s_.end[lv + 1] - from < MAX_PATH)
                ++lv;
            int end = s_.end[lv];
            s_.path[end] = '\0';
            HKEY h;
            LONG rc = reg_.Open(base_, rel_, &h);
            s_.path[end] = '\\';
            if (rc != ERROR_SUCCESS)
                return rc;
            if (held_ - first_ == kAnchors)
                reg_.Close(s_.anchor[first_++ & (kAnchors - 1)].h);
            s_.anchor[held_ & (kAnchors - 1)].h = h;
            s_.anchor[held_ & (kAnchors - 1)].level = lv;
            ++held_;
        }
    }

    // What the walk reports when the key stays: the last code that showed a
    // key staying (2 says nothing about a key that is still there). Returns
    // the mark of a level that keeps a child.
    DWORD Fail(LONG rc)
    {
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
            failure_ = rc;
        return kKept;
    }

    Registry& reg_;
    HKEY hRoot_;
    Storage& s_;
    HKEY base_; // what Reach found
    const char* rel_;
    int len_;   // the current key's path is s_.path up to here
    int depth_; // its level below the top key
    int held_;  // keys held on the way down, counted from the root: the
    int first_; // ones from first_ on are open, in s_.anchor[i % kAnchors]
    LONG failure_;
};

template <class Registry> LONG DeleteTree(Registry& reg, HKEY hRoot, const char* path, Storage& s)
{
    TreeWalk<Registry> walk(reg, hRoot, s);
    return walk.Run(path);
}

} // namespace regtree

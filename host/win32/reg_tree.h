// Deleting a registry key with every key below it.
//
// Windows 95/98/Me delete a key with its subtree, Wine's emulation of them
// stops early when sibling sub-keys have names of equal or growing length,
// and the NT line refuses a key that has sub-keys: so the sub-keys go first,
// depth first, and a key is deleted only once nothing below it stays (on
// 95/98/Me deleting it would take a key that has to stay along with it).
//
// The walk keeps the path of the current key, from the registry's root, and
// per level how many children it passed over and whether one of them stays:
// the registry lists children in a fixed order, so those are the first ones
// listed, and the walk goes down into the next one. It holds the current key
// open while it lists it. To delete a key, look whether it is gone and open
// its parent again, it names the key by its path below a key it holds open:
// one call names at most MAX_PATH - 1 characters, so on a long path it keeps
// a few keys open on the way down, each at most that far below the one
// above, the nearest from the root first. Climbing above the ones it keeps,
// it opens them again from the root. Every key of a tree is opened about
// three times; a tree whose path fills many calls adds the reopenings, far
// fewer than the keys while the names are short.
//
// A key whose path does not fit in kPathBytes is left with its subtree, and
// the keys above it stay: the walk ends, and says the key is still there.
//
// Key names are text in the system's ANSI code page, and in a double-byte
// one the second byte of a character may be 0x5C, the backslash (in 932, on
// a Japanese Windows: 表, ソ, 十, 能). So the walk never looks for a
// backslash in the path: it keeps where the path of each level ends as it
// goes down, and climbs and splits a long path only there. That holds on
// every code page with no table of lead bytes: 932's would take the é (0xE9)
// of a 1252 name for a lead byte and the backslash after it for its second.
//
// A deletion below the top counts only once the key no longer opens: a
// registry that reports a key deleted and still lists it would otherwise be
// walked into again and again. The top key's is taken at the registry's word:
// the program looks at it again anyway. A child that answers 2 on open is gone, or is listed under
// a name that cannot be opened again (Wine lists characters outside the ANSI
// code page as '?'): the walk lists its place once more (another child stands
// there when it was deleted meanwhile) and passes it over when it answers 2
// a second time. Such a child does not keep its parent: deleting the parent
// then tells whether it is still there.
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
// A level's count of children passed over, and the mark that one of them
// stays. No key has 2^31 sub-keys: the count cannot run over.
const DWORD kKept = 0x80000000;

// The walk's memory: the program keeps it in zero-filled static data.
struct Storage {
    struct {
        HKEY h;
        int level; // below the top key: its path ends at end[level]
    } anchor[kAnchors];
    DWORD level[kLevels];
    int end[kLevels]; // where the path of the key at each level ends in path
    char path[kPathBytes];
};

template <class Registry> class TreeWalk
{
public:
    TreeWalk(Registry& reg, HKEY hRoot, Storage& s) : reg_(reg), hRoot_(hRoot), s_(s) {}

    // 0 when the key is gone, also when it went during the walk, or when the
    // registry said it deleted it; the registry's code when it could not be
    // opened at the start (2 when it did not exist, the only time 2 is
    // returned); another error code when it is still there.
    LONG Run(const char* top)
    {
        char* path = s_.path;
        len_ = 0;
        while ((path[len_] = top[len_]) != '\0')
            if (++len_ == MAX_PATH)
                return ERROR_FILENAME_EXCED_RANGE;
        HKEY hKey;
        LONG e = reg_.Open(hRoot_, path, &hKey);
        if (e != ERROR_SUCCESS)
            return e;
        depth_ = 0;
        s_.level[0] = 0;
        s_.end[0] = len_;
        held_ = first_ = 0;
        failure_ = ERROR_ACCESS_DENIED; // until a call says why a key stays
        int misses = 0;                 // answers of 2 at the current place of the listing
        bool listing = true;
        for (;;) {
            DWORD& level = s_.level[depth_];
            if (listing) {
                char* name = path + len_ + 1;
                DWORD cch = kPathBytes - len_ - 1;
                if (cch > MAX_PATH)
                    cch = MAX_PATH;
                e = reg_.Enum(hKey, level & ~kKept, name, &cch);
                if (e == ERROR_SUCCESS) {
                    HKEY hChild;
                    LONG o = depth_ + 1 < kLevels ? reg_.Open(hKey, name, &hChild)
                                                  : ERROR_FILENAME_EXCED_RANGE;
                    if (o == ERROR_SUCCESS) {
                        reg_.Close(hKey);
                        hKey = hChild;
                        path[len_] = '\\';
                        len_ += 1 + cch;
                        s_.level[++depth_] = 0;
                        s_.end[depth_] = len_;
                        misses = 0;
                        continue;
                    }
                    if (o == ERROR_FILE_NOT_FOUND && misses++ == 0)
                        continue;
                    misses = 0;
                    // A child that cannot be opened cannot be emptied.
                    if (o != ERROR_FILE_NOT_FOUND)
                        level |= Fail(o);
                    ++level;
                    continue;
                }
                reg_.Close(hKey);
            }

            // The key's listing has ended with e. Unless something below it
            // stays or could not be listed, it is deleted; then it is gone
            // exactly when it no longer opens.
            if (e != ERROR_NO_MORE_ITEMS)
                level |= Fail(e);
            bool stays = (level & kKept) != 0;
            LONG o = Reach();
            if (o == ERROR_SUCCESS) {
                LONG d = stays ? ERROR_ACCESS_DENIED : reg_.Delete(base_, rel_);
                if (!stays)
                    Fail(d);
                // The top key's deletion is taken at the registry's word: the
                // program looks at every key it deleted again before it
                // tells the user anything, and that look is the one that
                // counts. Below the top, the look keeps a registry that
                // still lists a key it deleted from being walked for ever.
                if (depth_ == 0 && d == ERROR_SUCCESS)
                    return ERROR_SUCCESS;
                HKEY hLook;
                o = reg_.Open(base_, rel_, &hLook);
                if (o == ERROR_SUCCESS)
                    reg_.Close(hLook);
            }
            bool gone = o == ERROR_FILE_NOT_FOUND;
            if (!gone)
                Fail(o);
            // Reach gave back every key it held: they were all below the top.
            if (depth_ == 0)
                return gone ? ERROR_SUCCESS : failure_;

            // Up to the parent, passing the key over when it stays, and on
            // with the parent's listing. A parent that no longer opens is
            // looked at as one whose listing failed: it may be gone too.
            len_ = s_.end[--depth_];
            path[len_] = '\0';
            if (!gone)
                s_.level[depth_] = (s_.level[depth_] + 1) | kKept;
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

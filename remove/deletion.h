// Deleting the files the removal names, and looking whether a file or key
// is still there afterwards.
#pragma once

// Deletes a file the removal names. A read-only file (an INF copied from a
// CD keeps the CD's read-only attribute, and DeleteFileA refuses it) has that
// attribute cleared first, its other attributes kept; when the deletion
// still fails (the file is held open, or access is denied), it gets its
// attributes back as they were. True when the file was deleted.
bool DeleteNamedFile(const char* pszPath);

// True unless the system answers "file not found" or "path not found" for
// the path. Only the attributes are asked for: Windows 95/98/Me can refuse
// to open a file that another program holds, and a file taken for gone
// because it could not be opened would be reported as removed.
bool FileRemains(const char* pszPath);

// True unless opening the key under HKEY_LOCAL_MACHINE answers "not found":
// a key that cannot be opened for another reason is still there.
bool KeyRemains(const char* pszPath);

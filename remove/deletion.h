// Deleting the files the removal names (whether a file is still there
// afterwards is FilePresent of detect/presence.h, for a key KeyPresent).
#pragma once

// Deletes a file the removal names. A read-only file (an INF copied from a
// CD keeps the CD's read-only attribute, and DeleteFileA refuses it) has that
// attribute cleared first, its other attributes kept; when the deletion
// still fails (the file is held open, or access is denied), it gets its
// attributes back as they were. A folder of the file's name is left as it
// is, attributes and all. True when the file was deleted.
bool DeleteNamedFile(const char* pszPath);

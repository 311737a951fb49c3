// Deleting the files the removal names, and looking whether a file is still
// there afterwards (for a key, KeyPresent of detect/probe.h).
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

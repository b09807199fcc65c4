// Files and programs for the tests and the benchmark: whole files as bytes
// for fixtures and for checking what ended up on disk, and on Windows the
// folders and programs around them.
#ifndef TEST_FILES_H
#define TEST_FILES_H

#include <string>

// The file's bytes, or "(missing)" when it cannot be opened.
std::string readFileBytes(const std::string &path);
bool writeFileBytes(const std::string &path, const std::string &bytes);

// A name in the system's temporary folder that no other test process uses:
// this process's id goes into it.
std::string tempPath(const std::string &name);

#ifdef _WIN32
#include <windows.h>

// A file beside this program.
std::string besideExecutable(const std::string &name);

// A name in the ANSI code page in UTF-16; UTF-16 text in UTF-8, as the
// Unicode players' text is printed.
std::wstring wideOf(const std::string &ansi);
std::string utf8Of(const std::wstring &wide);

// The bytes of a file named in UTF-16, or "(missing)".
std::string readFileBytes(const std::wstring &path);

// Sets the file's last-write time this many seconds before now (after it,
// for a negative number). False when that cannot be done.
bool setWrittenAgo(const std::string &path, double seconds);

// Seconds since the file was last written; -1 when it cannot be told.
double writtenAgo(const std::string &path);

// Removes a folder and everything in it, read-only files too, whatever
// their names.
void removeTree(const std::string &folder);

// Runs a program in folder until it ends, collecting its standard output and
// error; *status gets its exit status. False when it could not be started.
bool runProgram(const std::string &commandLine, const std::string &folder, DWORD *status, std::string *output);
#endif

#endif

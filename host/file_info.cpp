// The table stands for the files on disk: what the player's input plug-in
// would find in each. The read changes nothing of the list, as the
// player's does not.
#include "file_info.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "player.h"
#include "requests.h"
#include "text_coding.h"

// What a read of one file gives.
struct FileRead {
    wchar_t location[1040];
    int length;
    wchar_t title[1024];
};

static struct {
    ReadSettings settings;
    FileRead *files;
    size_t count;
    char enqueuePath[MAX_PATH];
    bool enqueueStarted;
    HANDLE sending; // set by the other program just before its enqueue
} g_reads;

// The title's escapes, in place: \r, \n, \t and \\; any other backslash
// stays as it is.
static void unescape(char *text)
{
    char *to = text;
    for (const char *from = text; *from; ++from) {
        if (from[0] == '\\' && from[1] && strchr("rnt\\", from[1])) {
            ++from;
            *to++ = *from == 'r' ? '\r' : *from == 'n' ? '\n' : *from == 't' ? '\t' : '\\';
        } else {
            *to++ = *from;
        }
    }
    *to = '\0';
}

// "location<TAB>length<TAB>title".
static bool parseLine(char *line, FileRead *file)
{
    char *lengthText = strchr(line, '\t');
    char *title = lengthText ? strchr(lengthText + 1, '\t') : NULL;
    if (!title)
        return false;
    *lengthText++ = '\0';
    *title++ = '\0';
    char *end;
    file->length = (int)strtol(lengthText, &end, 10);
    if (end == lengthText || *end != '\0')
        return false;
    unescape(title);
    toWide(CP_UTF8, line, file->location, sizeof file->location / sizeof(wchar_t));
    toWide(CP_UTF8, title, file->title, sizeof file->title / sizeof(wchar_t));
    return true;
}

static char *wholeFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return NULL;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char *text = size >= 0 ? (char *)malloc((size_t)size + 1) : NULL;
    if (text)
        text[fread(text, 1, (size_t)size, file)] = '\0';
    fclose(file);
    return text;
}

// One line at a time, each cut off at its line end; false at a line that
// is not of the table's form.
static bool readTable(char *text)
{
    char *line = strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? text + 3 : text;
    while (*line) {
        char *end = strchr(line, '\n');
        char *next = end ? end + 1 : line + strlen(line);
        if (end && end > line && end[-1] == '\r')
            --end;
        if (end)
            *end = '\0';
        if (*line) {
            FileRead *grown = (FileRead *)realloc(g_reads.files, (g_reads.count + 1) * sizeof *grown);
            if (!grown)
                return false;
            g_reads.files = grown;
            if (!parseLine(line, &g_reads.files[g_reads.count]))
                return false;
            g_reads.count++;
        }
        line = next;
    }
    return true;
}

bool startFileReads(const ReadSettings *settings)
{
    free(g_reads.files);
    memset(&g_reads, 0, sizeof g_reads);
    if (!settings)
        return true;
    g_reads.settings = *settings;
    if (settings->enqueueDuringReads) {
        DWORD n = GetFullPathNameA(settings->enqueueDuringReads, MAX_PATH, g_reads.enqueuePath, NULL);
        if (n == 0 || n >= MAX_PATH) {
            fprintf(stderr, "zemro_host: --enqueue-during-reads %s names no file\n", settings->enqueueDuringReads);
            return false;
        }
    }
    if (!settings->table)
        return true;
    char *text = wholeFile(settings->table);
    bool read = text && readTable(text);
    free(text);
    if (!read)
        fprintf(stderr, "zemro_host: --reads %s: not a table of location<TAB>length<TAB>title lines\n",
                settings->table);
    return read;
}

// Another program's enqueue: sent to the player's window from a thread of
// its own, it is handled when the player's thread next takes messages.
static DWORD WINAPI enqueueAsAnotherProgram(LPVOID window)
{
    COPYDATASTRUCT data;
    data.dwData = k_enqueueData;
    data.cbData = (DWORD)strlen(g_reads.enqueuePath) + 1;
    data.lpData = g_reads.enqueuePath;
    SetEvent(g_reads.sending);
    SendMessageA((HWND)window, WM_COPYDATA, 0, (LPARAM)&data);
    return 0;
}

static void startEnqueue(HWND window)
{
    g_reads.enqueueStarted = true;
    g_reads.sending = CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE thread = CreateThread(NULL, 0, enqueueAsAnotherProgram, window, 0, NULL);
    if (thread) {
        WaitForSingleObject(g_reads.sending, 5000);
        CloseHandle(thread);
    }
    CloseHandle(g_reads.sending);
}

static void printRead(const char *label, const wchar_t *name)
{
    static char text[4 * 1040];
    int n = WideCharToMultiByte(playlistCodePage(), 0, name, -1, text, sizeof text, NULL, NULL);
    printf("%s: %s\n", label, n > 0 ? text : "?");
    fflush(stdout);
}

static void badRead(const char *what)
{
    fprintf(stderr, "zemro_host: a plug-in asked a read of %s\n", what);
    fflush(stderr);
    ExitProcess(k_badReadStatus);
}

static const wchar_t *filePart(const wchar_t *name)
{
    const wchar_t *part = name;
    for (const wchar_t *c = name; *c; ++c) {
        if (*c == L'\\' || *c == L'/')
            part = c + 1;
    }
    return part;
}

// What a read of the file named gives: its table row, or, for a file not
// in the table or a quick check, its file part and -1.
static const wchar_t *readFile(HWND window, const wchar_t *name, int quickCheck, int *length)
{
    printRead(quickCheck ? "quick read" : "read", name);
    *length = -1;
    if (quickCheck)
        return filePart(name);
    if (g_reads.settings.enqueueDuringReads && !g_reads.enqueueStarted)
        startEnqueue(window);
    if (g_reads.settings.readMs > 0)
        Sleep((DWORD)g_reads.settings.readMs);
    for (size_t i = 0; i < g_reads.count; ++i) {
        if (lstrcmpiW(g_reads.files[i].location, name) == 0) {
            *length = g_reads.files[i].length;
            return g_reads.files[i].title;
        }
    }
    return filePart(name);
}

static LRESULT answerWide(HWND window, FileInfoRequestWide *request)
{
    if (!request->name)
        badRead("no name");
    if (!request->name[0])
        badRead("an empty name");
    const wchar_t *title = readFile(window, request->name, request->quickCheck, &request->length);
    if (request->title && request->titleChars > 0) {
        static wchar_t cut[sizeof ((FileRead *)0)->title / sizeof(wchar_t)];
        lstrcpynW(cut, title, sizeof cut / sizeof cut[0]);
        cutUnits(cut, (size_t)request->titleChars - 1);
        lstrcpynW(request->title, cut, request->titleChars);
    }
    return 0;
}

static LRESULT answerAnsi(HWND window, FileInfoRequest *request)
{
    if (!request->name)
        badRead("no name");
    if (!request->name[0])
        badRead("an empty name");
    static wchar_t name[MAX_PATH * 2];
    toWide(CP_ACP, request->name, name, sizeof name / sizeof name[0]);
    const wchar_t *title = readFile(window, name, request->quickCheck, &request->length);
    if (request->title && request->titleChars > 0) {
        static char ansi[4 * sizeof ((FileRead *)0)->title / sizeof(wchar_t)];
        int n = WideCharToMultiByte(CP_ACP, 0, title, -1, ansi, sizeof ansi, "?", NULL);
        lstrcpynA(request->title, n > 0 ? ansi : "", request->titleChars);
    }
    return 0;
}

LRESULT fileInfoAnswer(HWND window, WPARAM record, bool wide)
{
    if (!playerHas(wide ? k_answersWideReads : k_answersReads))
        return 1;
    if (!record)
        badRead("no record");
    return wide ? answerWide(window, (FileInfoRequestWide *)record) : answerAnsi(window, (FileInfoRequest *)record);
}

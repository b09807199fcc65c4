// The player joins and resolves a local location in a buffer of MAX_PATH
// characters; a result that does not fit is not shortened but given up, so
// an entry of a longer local path does not survive a load.
#include "locations.h"

#include <stdio.h>
#include <string.h>

#include "text_units.h"

static bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

static bool isDriveRoot(const char *location)
{
    return isLetter(location[0]) && location[1] == ':' && (location[2] == '\\' || location[2] == '/') &&
           location[3] == '\0';
}

// The part of path that "." and ".." never climb above: "C:\", "C:",
// "\\server\share\" or a leading backslash; 0 for a relative path.
static size_t rootLength(const char *path)
{
    if (isLetter(path[0]) && path[1] == ':')
        return path[2] == '\\' ? 3 : 2;
    if (path[0] == '\\' && path[1] == '\\') {
        const char *server = strchr(path + 2, '\\');
        const char *share = server ? strchr(server + 1, '\\') : NULL;
        return share ? (size_t)(share - path) + 1 : strlen(path);
    }
    return path[0] == '\\' ? 1 : 0;
}

// Drops each "." segment, and each ".." with the segment before it; the
// result is never longer, so it is written over path as it is read.
static void resolveDots(char *path)
{
    char *root = path + rootLength(path), *out = root;
    const char *in = root;
    while (*in) {
        const char *end = strchr(in, '\\');
        size_t n = end ? (size_t)(end - in) : strlen(in);
        if (n == 2 && in[0] == '.' && in[1] == '.') {
            if (out > root)
                out--; // the backslash after the segment dropped
            while (out > root && out[-1] != '\\')
                out--;
        } else if (!(n == 1 && in[0] == '.')) {
            memmove(out, in, n);
            out += n;
            if (end)
                *out++ = '\\';
        }
        in = end ? end + 1 : in + n;
    }
    *out = '\0';
}

static bool isAbsolute(const char *location)
{
    return (isLetter(location[0]) && location[1] == ':') || (location[0] == '\\' && location[1] == '\\');
}

// The location and its folder, as the player joins them; false when that
// is longer than the buffer (and so far longer than any path kept).
static bool join(const char *location, const char *folder, char *joined, size_t size)
{
    int n;
    if (isAbsolute(location)) {
        n = snprintf(joined, size, "%s", location);
    } else if (location[0] == '\\') {
        size_t drive = rootLength(folder);
        if (drive > 0 && folder[drive - 1] == '\\')
            drive--;
        n = snprintf(joined, size, "%.*s%s", (int)drive, folder, location);
    } else {
        size_t length = strlen(folder);
        const char *separator = length > 0 && folder[length - 1] != '\\' ? "\\" : "";
        n = snprintf(joined, size, "%s%s%s", folder, separator, location);
    }
    return n >= 0 && (size_t)n < size;
}

static void copyPart(char *out, size_t outSize, const char *text, size_t length)
{
    if (length >= outSize)
        length = outSize - 1;
    memcpy(out, text, length);
    out[length] = '\0';
}

bool placeLocation(const char *location, const char *folder, char *out, size_t outSize)
{
    size_t length = strlen(location);
    if (strstr(location, "://") || isDriveRoot(location)) {
        playerCut(location, length, k_keptLocationUnits, out, outSize);
        return true;
    }
    static char joined[16384];
    if (!join(location, folder ? folder : "", joined, sizeof joined))
        return false;
    resolveDots(joined);
    size_t joinedLength = strlen(joined);
    if (utf16Units(joined, joinedLength) > k_pathUnits || joinedLength >= outSize)
        return false;
    copyPart(out, outSize, joined, joinedLength);
    return true;
}

#include "run_titles.h"

#include <stdlib.h>
#include <string.h>

#include "entry_limits.h"
#include "playlist_file.h"

// Enough units for 255 characters of four UTF-8 bytes each (two units
// apiece); what lies past them is cut anyway.
static const int k_titleUnits = 2 * (int)(k_titleChars - 1) + 2;

// Moving the block costs a copy of the whole file's text: it is grown by
// an eighth of what it holds at least, so that a title for every entry of
// a large list moves it a few times, not once every few thousand.
static bool growText(RunMemory *memory, size_t needed)
{
    static const size_t k_growth = 65536;
    size_t step = memory->textRoom / 8;
    size_t room = needed + (step > k_growth ? step : k_growth);
    char *grown = (char *)realloc(memory->text, room + k_textSlack);
    if (!grown)
        return false;
    memory->text = grown;
    memory->textRoom = room;
    return true;
}

bool reserveTitles(RunMemory *memory, size_t bytes)
{
    size_t needed = memory->textEnd + bytes;
    return needed <= memory->textRoom || growText(memory, needed);
}

static bool giveLine(RunMemory *memory, PlaylistItem *item, int32_t length, const char *bytes, size_t size,
                     bool utf8)
{
    size_t kept = titleBytes(bytes, size, utf8);
    size_t needed = memory->textEnd + kept;
    if (needed > memory->textRoom && !growText(memory, needed))
        return false;
    char *to = memory->text + memory->textEnd;
    for (size_t i = 0; i < kept; ++i) {
        char c = bytes[i];
        to[i] = c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    item->title = (uint32_t)memory->textEnd;
    item->titleSize = (uint16_t)kept;
    item->length = length;
    item->hasInfoLine = 1;
    item->keepsInfo = 0;
    memory->textEnd = needed;
    return true;
}

bool giveInfoLine(RunMemory *memory, bool utf8, PlaylistItem *item, int32_t length, const wchar_t *title)
{
    char bytes[k_titleUnits * 3];
    int units = lstrlenW(title);
    if (units > k_titleUnits)
        units = k_titleUnits;
    int size = units == 0 ? 0
                          : WideCharToMultiByte(utf8 ? CP_UTF8 : CP_ACP, 0, title, units, bytes, (int)sizeof bytes,
                                                NULL, NULL);
    return giveLine(memory, item, length, bytes, (size_t)size, utf8);
}

bool giveAnsiInfoLine(RunMemory *memory, PlaylistItem *item, int32_t length, const char *title)
{
    return giveLine(memory, item, length, title, strlen(title), false);
}

/*
 * Decodes one UTF-8 sequence by its lead byte: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
 */
#include "utf8.h"

bool DecodeUtf8(const unsigned char*& p, uint32_t& code)
{
    const unsigned char lead = *p++;
    int extra = 0;
    if (lead < 0x80)
    {
        code = lead;
        return true;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        code = lead & 0x1Fu;
        extra = 1;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        code = lead & 0x0Fu;
        extra = 2;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        code = lead & 0x07u;
        extra = 3;
    }
    else
        return false;  // a stray continuation byte
    for (int i = 0; i < extra; ++i)
    {
        // A terminating 0 fails this test, so p stops at it and never passes the end of the
        // string.
        if ((*p & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (*p++ & 0x3Fu);
    }
    return code <= 0x10FFFF;
}

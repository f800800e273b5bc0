/*
 * Maps a width class to its limit; other values get 1080.
 */
#include "PageWidth.h"

double PageWidth::maxWidth(Value width)
{
    switch (width) {
    case Form:
        return 480;
    case Content:
        return 760;
    case Wide:
        break;
    }
    return 1080;
}

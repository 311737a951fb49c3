/*
 * Searches the object's maps from its own class toward the root; the first match wins, so a
 * derived entry hides a base one.
 */
#include "msgtarget.h"

const MessageMap* CMsgTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0}};
    static const MessageMap map = {NULL, entries};
    return &map;
}

bool CMsgTarget::DispatchMapped(UINT nMessage, UINT nId, LRESULT* pResult)
{
    for (const MessageMap* map = GetMessageMap(); map != NULL;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : NULL) {
        for (const MessageMapEntry* e = map->pEntries; e->pfnThunk != 0; ++e) {
            if (e->nMessage == nMessage && e->nId == nId) {
                *pResult = e->pfnThunk(this);
                return true;
            }
        }
    }
    // Nothing matched, so the caller's result variable was not written.
    return false;
}

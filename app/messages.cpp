#include "messages.h"

#include "../framework/resources.h"
#include "../res/resource.h"

namespace
{

// A language is its file in res/lang/ and its row here, before the last.
// The last row is the language of every code page that no row above names:
// its texts are ASCII and go through whatever the ANSI code page is.
const Language kLanguages[] = {
    {932, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)},
    {CP_ACP, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
};
const unsigned kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

static_assert(IDS_USAGE < kStringsPerBlock, "the texts are one block of 16");

} // namespace

const Language& LanguageForCodePage(UINT nCodePage)
{
    unsigned i = 0;
    while (i + 1 < kLanguageCount && kLanguages[i].nCodePage != nCodePage)
        ++i;
    return kLanguages[i];
}

TextTable::TextTable(const Language& language)
{
    // Every text is in the string table's first block.
    const char* apszBlock[kStringsPerBlock];
    LoadStringBlockIn(1, language.wLanguage, language.nCodePage, apszBlock, m_achRoom, kRoom);
    pszCaption = apszBlock[IDS_CAPTION];
    pszRemoved = apszBlock[IDS_REMOVED];
    pszRemovedRestart = apszBlock[IDS_REMOVED_RESTART];
    pszNotInstalled = apszBlock[IDS_NOT_INSTALLED];
    pszNotRemoved = apszBlock[IDS_NOT_REMOVED];
    pszNotRemovedAdvice = apszBlock[IDS_NOT_REMOVED_ADVICE];
    pszPartlyRemoved = apszBlock[IDS_PARTLY_REMOVED];
    pszPartlyRemovedAdvice = apszBlock[IDS_PARTLY_REMOVED_ADVICE];
    pszItem = apszBlock[IDS_ITEM];
    pszMoreLeft = apszBlock[IDS_MORE_LEFT_FORMAT];
    pszUsage = apszBlock[IDS_USAGE];
}

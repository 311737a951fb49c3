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
const struct {
    UINT nId;
    const char* TextTable::*pMember;
} kTexts[] = {
    {IDS_CAPTION, &TextTable::pszCaption},
    {IDS_REMOVED, &TextTable::pszRemoved},
    {IDS_REMOVED_RESTART, &TextTable::pszRemovedRestart},
    {IDS_NOT_INSTALLED, &TextTable::pszNotInstalled},
    {IDS_NOT_REMOVED, &TextTable::pszNotRemoved},
    {IDS_NOT_REMOVED_ADVICE, &TextTable::pszNotRemovedAdvice},
    {IDS_PARTLY_REMOVED, &TextTable::pszPartlyRemoved},
    {IDS_PARTLY_REMOVED_ADVICE, &TextTable::pszPartlyRemovedAdvice},
    {IDS_ITEM, &TextTable::pszItem},
    {IDS_MORE_LEFT_FORMAT, &TextTable::pszMoreLeft},
    {IDS_USAGE, &TextTable::pszUsage},
};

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
    for (unsigned i = 0; i < sizeof(kTexts) / sizeof(kTexts[0]); ++i)
        this->*kTexts[i].pMember = apszBlock[kTexts[i].nId];
}

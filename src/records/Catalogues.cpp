/*
 * Looks up entries of the Catalogues table by number, by form name or by number text, each with a
 * linear scan that returns the first match, and builds a catalogue's loan filter and its .dbf file
 * name.
 */
#include "records/Catalogues.h"

const CatalogueInfo *FindCatalogue(int number)
{
    for (const CatalogueInfo &catalogue : Catalogues)
        if (catalogue.number == number)
            return &catalogue;
    return nullptr;
}

int CatalogueNumberOfForm(QStringView formName)
{
    for (const CatalogueInfo &catalogue : Catalogues)
        if (catalogue.form == formName)
            return catalogue.number;
    // 0 is the answer when no catalogue names that form.
    return 0;
}

int CatalogueNumberOfText(QStringView text)
{
    for (const CatalogueInfo &catalogue : Catalogues)
        if (catalogue.numberText == text)
            return catalogue.number;
    return 0;
}

QString LoanFilter(const CatalogueInfo &catalogue)
{
    return QStringLiteral("PROGRAM = '%1'").arg(catalogue.loanCode);
}

QString CatalogueFileName(const CatalogueInfo &catalogue)
{
    return catalogue.baseName.toString() + QStringLiteral(".dbf");
}

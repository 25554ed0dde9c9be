/*
 * Looks catalogues up in the fixed Catalogues table by number, record-window name or label text.
 * It reaches a catalogue's table and data source among the data module's children by their object
 * names, and builds the strings derived from its entry.
 */
#include "core/Catalogues.h"

#include "core/Data.h"
#include "dbase/DataSource.h"
#include "dbase/Table.h"

const CatalogueInfo *FindCatalogue(int number)
{
    // A linear scan over the four entries; the first match wins, and a number outside 1 to 4 falls
    // through to nullptr.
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
    // Catalogue 2 carries loan code X1, so it gives PROGRAM = 'X1'.
    return QStringLiteral("PROGRAM = '%1'").arg(catalogue.loanCode);
}

QString CatalogueFileName(const CatalogueInfo &catalogue)
{
    return catalogue.baseName.toString() + QStringLiteral(".dbf");
}

dbase::Table *CatalogueTable(const CatalogueInfo &catalogue)
{
    // findChild matches the object name set in TDataModule1's constructor, so a renamed component
    // yields nullptr here.
    return DataModule1 ? DataModule1->findChild<dbase::Table *>(catalogue.table.toString())
                       : nullptr;
}

dbase::DataSource *CatalogueDataSource(const CatalogueInfo &catalogue)
{
    return DataModule1
               ? DataModule1->findChild<dbase::DataSource *>(catalogue.dataSource.toString())
               : nullptr;
}

#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace dbase {
class DataSource;
class Table;
} // namespace dbase

// The four catalogues of the program and everything the catalogue number
// selects: table, data source, record window, ini key, window-list item,
// status-bar indicator, display name, loan code and address-book flag.
// Catalogue 1 is the standard database, 2 to 4 the optional databases 1 to 3.
struct CatalogueInfo
{
    int number;
    QStringView numberText;   // "1" .. "4", what a Kontrola label carries
    QStringView form;         // the record window's name, Databaze1Dialog ..
    QStringView table;        // Table1 .. Table4 of the data module
    QStringView baseName;     // VideoS, Video1 .. Video3 in Data
    QStringView dataSource;   // DataSource1 .. DataSource4
    QStringView iniKey;       // key of section Otevreni in the product ini
    QStringView volitelneKey; // key of section Volitelne holding the name; empty for 1
    QStringView openLabel;    // the open dialog's entry, OfficeLabel1 ..
    QStringView windowItem;   // o11 .. o41 of the main window's menu Okno
    int indicator;            // SBD1 .. SBD4
    QStringView loanCode;     // PROGRAM of the loan table: XS, X1 .. X3
    QStringView addressFlag;  // X1 .. X4 of the address books
};

inline constexpr std::array<CatalogueInfo, 4> Catalogues{{
    {1, u"1", u"Databaze1Dialog", u"Table1", u"VideoS", u"DataSource1", u"Databaze1", u"",
     u"OfficeLabel1", u"o11", 1, u"XS", u"X1"},
    {2, u"2", u"Databaze2Dialog", u"Table2", u"Video1", u"DataSource2", u"Databaze2", u"Data1",
     u"OfficeLabel2", u"o21", 2, u"X1", u"X2"},
    {3, u"3", u"Databaze3Dialog", u"Table3", u"Video2", u"DataSource3", u"Databaze3", u"Data2",
     u"OfficeLabel3", u"o31", 3, u"X2", u"X3"},
    {4, u"4", u"Databaze4Dialog", u"Table4", u"Video3", u"DataSource4", u"Databaze4", u"Data3",
     u"OfficeLabel4", u"o41", 4, u"X3", u"X4"},
}};

// The standard database's record window keeps this caption; the others take
// the display name of their optional database.
inline constexpr QStringView StandardCaption = u"Standardní databáze";
// The standard database's display name, the first entry of the open dialog.
inline constexpr QStringView StandardDisplayName = u"Standardní databáze programu Kazetovna";

// Section of the product ini whose keys Databaze1 .. Databaze4 read 1 while
// that catalogue's record window is open.
inline constexpr QStringView OtevreniSection = u"Otevreni";
inline constexpr QStringView VolitelneSection = u"Volitelne";

// The catalogue of number 1 to 4; nullptr for any other number.
const CatalogueInfo *FindCatalogue(int number);
// The catalogue whose record window has that name (Databaze3Dialog: 3); 0
// for any other name.
int CatalogueNumberOfForm(QStringView formName);
// The catalogue number written as text in a Kontrola label ("1" .. "4"); 0
// for any other text, "0" included.
int CatalogueNumberOfText(QStringView text);
// The filter of the loan table that selects one catalogue's loan cards.
QString LoanFilter(const CatalogueInfo &catalogue);
// The catalogue's table and data source in the data module; nullptr while
// there is no data module.
dbase::Table *CatalogueTable(const CatalogueInfo &catalogue);
dbase::DataSource *CatalogueDataSource(const CatalogueInfo &catalogue);
// The catalogue table's file name in Data (VideoS.dbf).
QString CatalogueFileName(const CatalogueInfo &catalogue);

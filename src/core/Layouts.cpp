/*
 * Turns the field lists of Layouts.h into engine column definitions. Each table function expands
 * its list with KAZETOVNA_FIELD_DEF, which calls fieldDef once per entry in list order.
 * templateLayout picks one of those layouts for a template's base name.
 */
#include "core/Layouts.h"

namespace layout {

namespace {

// Turns one entry into a fieldDef call with the field name as a string, plus a trailing comma, so
// a whole list becomes one braced initializer. The table argument T is not used.
#define KAZETOVNA_FIELD_DEF(T, NAME, KIND, WIDTH)                                                  \
    fieldDef(QStringLiteral(#NAME), Kind::KIND, WIDTH),

} // namespace

dbase::FieldDef fieldDef(const QString &name, Kind kind, int width)
{
    switch (kind) {
    case Kind::Text:
        return dbase::FieldDef::text(name, width > 0 ? width : dbase::DefaultTextWidth);
    case Kind::Number:
        return dbase::FieldDef::number(name);
    case Kind::SmallNumber:
        return dbase::FieldDef::smallNumber(name);
    case Kind::Logical:
        return dbase::FieldDef::logical(name);
    case Kind::Memo:
        return dbase::FieldDef::memo(name);
    case Kind::Date:
        return dbase::FieldDef::date(name);
    }
    // Reached only for a value outside the enumerators, since every case returns; the result is a
    // default-constructed FieldDef.
    return {};
}

QVector<dbase::FieldDef> cassette()
{
    return {KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}
QVector<dbase::FieldDef> version4()
{
    return {KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}
QVector<dbase::FieldDef> version3()
{
    return {KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}
QVector<dbase::FieldDef> loan()
{
    return {KAZETOVNA_LOAN_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}
QVector<dbase::FieldDef> addressBook()
{
    return {KAZETOVNA_ADDRESS_BOOK_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}
QVector<dbase::FieldDef> auxiliary()
{
    return {KAZETOVNA_AUXILIARY_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}
QVector<dbase::FieldDef> tips()
{
    return {KAZETOVNA_TIPS_FIELDS(KAZETOVNA_FIELD_DEF, _)};
}

QStringList templateNames()
{
    return {QStringLiteral("VideoS"), QStringLiteral("Video1"), QStringLiteral("Video2"),
            QStringLiteral("Video3"), QStringLiteral("VideoI")};
}

QVector<dbase::FieldDef> templateLayout(const QString &baseName)
{
    // VideoI is tested first because it is also in templateNames(), which would otherwise give it
    // the cassette layout.
    if (baseName.compare(QLatin1String("VideoI"), Qt::CaseInsensitive) == 0)
        return auxiliary();
    if (templateNames().contains(baseName, Qt::CaseInsensitive))
        return cassette();
    // Any name not in templateNames(), a name with an extension included, gives an empty layout.
    return {};
}

} // namespace layout

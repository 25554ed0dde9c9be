#pragma once

// The thirty film genres the program knows: the caption a genre box offers
// and a film's genre field holds, and the symbol picture of each in the
// Obrazky folder. Only Qt Core: the record window's genre boxes and the main
// window's genre filter use the captions without the report layer.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <array>

struct GenreSymbol
{
    QStringView caption;
    // The symbol picture's file name in the Obrazky folder.
    QStringView fileName;
    // Place of the caption in the alphabetical list of the genre boxes, the
    // genre filter menu and the symbol page, from 1.
    int listPlace;
};

// By genre number: genre n is GenreSymbols[n - 1]. The number is the order in
// which a text is compared with the captions and the number in the name of
// the main window's filter item (DR1 "Akční film" .. DR30 "Domácí video").
inline constexpr std::array<GenreSymbol, 30> GenreSymbols{{
    {u"Akční film", u"Akcni.bmp", 1},
    {u"Animovaný film", u"Animovany.bmp", 2},
    {u"Dětský film", u"Detsky.bmp", 4},
    {u"Dobrodružný film", u"Dobrodruzny.bmp", 5},
    {u"Dokumentární film", u"Dokumentarni.bmp", 6},
    {u"Drama", u"Drama.bmp", 8},
    {u"Erotický film", u"Eroticky.bmp", 9},
    {u"Historický film", u"Historicky.bmp", 10},
    {u"Horor", u"Horor.bmp", 11},
    {u"Hudební film", u"Hudebni.bmp", 12},
    {u"Komedie", u"Komedie.bmp", 14},
    {u"Koncert", u"Koncert.bmp", 15},
    {u"Pohádka", u"Pohadka.bmp", 16},
    {u"Přírodopisný film", u"Prirodopisny.bmp", 17},
    {u"Psychologický film", u"Psychologicky.bmp", 18},
    {u"Publicistika", u"Publicistika.bmp", 19},
    {u"Rodinný film", u"Rodinny.bmp", 20},
    {u"Romantický film", u"Romanticky.bmp", 21},
    {u"Sci-Fi", u"Scifi.bmp", 22},
    {u"Seriál", u"Serial.bmp", 23},
    {u"Situační komedie", u"Sitkom.bmp", 24},
    {u"Sport", u"Sport.bmp", 25},
    {u"Telenovela", u"Telenovela.bmp", 26},
    {u"Thriller", u"Thriller.bmp", 27},
    {u"Válečný film", u"Valecny.bmp", 28},
    {u"Western", u"Western.bmp", 29},
    {u"Zábavný pořad", u"Zabavny.bmp", 30},
    {u"Bojový film", u"Bojovy.bmp", 3},
    {u"Katastrofický film", u"Katastroficky.bmp", 13},
    {u"Domácí video", u"Home.bmp", 7},
}};

// Stands for an empty genre, a genre whose own picture is missing and a text
// that is no genre caption.
inline constexpr QStringView FallbackGenreFile = u"Neurceno.bmp";
// The folder of the genre pictures in the program folder.
inline constexpr QStringView GenreFolder = u"Obrazky";
// The genre filter of the alphabetical film list that lets every genre
// through: the caption of the filter menu's first item.
inline constexpr QStringView AllGenresCaption = u"Všechny druhy";

// The genre number (1 to 30) of a text equal to a caption, every character
// counting; 0 for any other text.
inline int GenreNumber(QStringView text)
{
    for (size_t i = 0; i < GenreSymbols.size(); ++i)
        if (GenreSymbols[i].caption == text)
            return int(i) + 1;
    return 0;
}

// The genres in the order of the alphabetical list.
inline std::array<GenreSymbol, 30> GenreSymbolsInListOrder()
{
    std::array<GenreSymbol, 30> list = GenreSymbols;
    std::sort(list.begin(), list.end(),
              [](const GenreSymbol &a, const GenreSymbol &b) { return a.listPlace < b.listPlace; });
    return list;
}

// The captions in the order of the alphabetical list, as a genre box offers
// them.
inline QStringList GenreCaptions()
{
    QStringList captions;
    for (const GenreSymbol &genre : GenreSymbolsInListOrder())
        captions << genre.caption.toString();
    return captions;
}

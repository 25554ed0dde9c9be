#pragma once

#include "report/Report.h"

#include <array>

// The business-card index card: a frame with "Kazeta číslo" and the cassette
// number reading upwards along its left edge, up to five film rows beside
// them, and a cut line below. In the design the film rows stand below the cut
// line; placeFilmRows() brings them into the frame.
class TTiskNavDialog : public report::Report
{
    Q_OBJECT
public:
    static constexpr int FilmRows = 5;

    explicit TTiskNavDialog(QObject *parent = nullptr);
    ~TTiskNavDialog() override;

    // Points every data-bound text at one data set.
    void bindTo(report::DataSet *data);
    // Places the film rows as the card holds `films` of them (0 to 5): rows
    // 1 to films take that case's tops, a row whose `shown` is false and
    // every row after films go off the page, each at its column's left.
    void placeFilmRows(int films, const std::array<bool, FilmRows> &shown);

    report::Band *DetailBand1;
    report::Shape *QRShape1;
    report::AngledLabel *QRAngledLabel1;
    report::AngledDBText *C1;
    report::Shape *QRShape2;
    // Film row k is index k - 1.
    std::array<report::Image *, FilmRows> O{};
    std::array<report::DBText *, FilmRows> N{};
    std::array<report::Label *, FilmRows> L{};
    std::array<report::DBText *, FilmRows> D{};
    std::array<report::Label *, FilmRows> M{};
};

// The one instance, created at program start with the other report layouts.
extern TTiskNavDialog *TiskNavDialog;

#pragma once

#include "report/Report.h"

#include <array>

// The 9x13 photo index card: the front on the left (number, five film rows,
// free time and date) and the back on the right (number, length, five film
// blocks with cast, director and note), a cut line below both. Each film slot
// has a white mask over its front row and one over its back block, drawn
// after them; at their design tops the masks hide the slot.
class TTiskFotoDialog : public report::Report
{
    Q_OBJECT
public:
    static constexpr int FilmSlots = 5;

    explicit TTiskFotoDialog(QObject *parent = nullptr);
    ~TTiskFotoDialog() override;

    // Points every data-bound text at one data set.
    void bindTo(report::DataSet *data);
    // Uncovers film slot k (1 to 5) by moving both its masks off the page, or
    // covers it by setting them back to their design tops.
    void showFilmSlot(int k, bool shown);

    report::Band *DetailBand1;
    // Slot k is index k - 1: front and back pictures, front and back masks.
    std::array<report::Image *, FilmSlots> O{};
    std::array<report::Image *, FilmSlots> OA{};
    std::array<report::Shape *, FilmSlots> G{};
    std::array<report::Shape *, FilmSlots> B{};
};

// The one instance, created at program start with the other report layouts.
extern TTiskFotoDialog *TiskFotoDialog;

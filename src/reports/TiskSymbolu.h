#pragma once

#include "report/Report.h"

// The page of genre symbols: the thirty symbol pictures, stored with the
// layout, each with its genre caption, in two columns inside a frame. Nothing
// changes it at run time, so every output is the same page.
class TTiskSymboluDialog : public report::Report
{
    Q_OBJECT
public:
    explicit TTiskSymboluDialog(QObject *parent = nullptr);
    ~TTiskSymboluDialog() override;

    report::Band *DetailBand1;
    report::Shape *QRShape1;
};

// The one instance, created at program start with the other report layouts.
extern TTiskSymboluDialog *TiskSymboluDialog;

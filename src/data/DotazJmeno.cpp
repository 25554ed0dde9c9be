/*
 * Builds the notice that the name is missing from a fixed design given to TBalloonNotice. Its one
 * button does nothing but close the window.
 */
#include "data/DotazJmeno.h"

namespace {

const balloonlook::QuestionDesign kDesign{
    .name = "DotazJmenoDialog",
    .size = {272, 98},
    .hint = u"Upozornění",
    .picture = u"Notice",
    .text = u"Nejprve musíte zadat název volitelné databáze.",
    .bevelAt = {5, 66},
    .bevelWidth = 244,
    .button1 = {u"Ok", u"Uzavře dialogové okno", {96, 72}},
};

} // namespace

TDotazJmenoDialog::TDotazJmenoDialog(QWidget *parent) : TBalloonNotice(kDesign, parent)
{
}

void TDotazJmenoDialog::OfficeButton1Click()
{
    close();
}

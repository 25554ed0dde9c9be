/*
 * Confirms a conversion from the previous version and then runs it. The constructor adds a warning
 * text and three parameter labels. Their texts are read only when the run starts. On "Ano",
 * ConvertFromOldVersion closes the question and opens a TInfoPrevodDialog. It then builds a
 * conversion::Request from the labels and TakingPart and hands it to conversion::Convert together
 * with a bar setter. The string that comes back decides whether a failure is reported, and in
 * which words.
 */
#include "data/DotazPrevod.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/Conversion.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "data/InfoPrevod.h"
#include "data/PrevodVyber.h"
#include "shell/BalloonLook.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Animate.h"
#include "widgets/GradProgress.h"

#include <QLabel>

using namespace balloonlook;

namespace {

const QuestionDesign kDesign{
    .name = "DotazPrevodDialog",
    .size = {291, 106},
    .hint = u"Dotaz",
    .text = u"Opravdu si přejete převést data z předchozí verze ?",
    .bevelAt = {5, 74},
    .bevelWidth = 263,
    .button1 = {u"Ano", u"Převede vybrané databáze a uzavře dialogové okno", {68, 80}},
    .button2 = {u"Ne", u"Uzavře dialogové okno bez převedení databází", {140, 80}},
};

} // namespace

TDotazPrevodDialog::TDotazPrevodDialog(QWidget *parent) : TBalloonQuestion(kDesign, parent)
{
    Label3 = MakeText(this, "Label3", QStringLiteral("Současná data budou přepsána !!!"), false,
                      {5, 58});
    Ver = MakeParameterLabel(this, "Ver", QStringLiteral("4"));
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("1"));
    kontrola2 = MakeParameterLabel(this, "kontrola2", QStringLiteral("C"));
}

void TDotazPrevodDialog::OfficeButton1Click()
{
    ConvertFromOldVersion();
}

void TDotazPrevodDialog::OfficeButton2Click()
{
    close();
}

QList<int> TDotazPrevodDialog::TakingPart() const
{
    // Mode "2" takes its catalogues from the selection form. Without that form the list is empty.
    if (Kontrola->text() == u"2") {
        auto *selection = FindForm<TPrevodVyberDialog>(u"PrevodVyberDialog");
        return selection ? selection->Selected() : QList<int>();
    }
    QList<int> catalogues;
    const IniFile ini = IniFile::product();
    // Catalogue 1 is always taken. For example, if catalogues 2 and 4 have names set and 3 keeps
    // the default name, the list is 1, 2, 4.
    for (const CatalogueInfo &catalogue : Catalogues)
        if (catalogue.number == 1 ||
            ini.readString(VolitelneSection.toString(), catalogue.volitelneKey.toString()) !=
                OptionalDatabaseDefaultName)
            catalogues.append(catalogue.number);
    return catalogues;
}

void TDotazPrevodDialog::ConvertFromOldVersion()
{
    // The question closes before the long run, so it does not stay on screen above the progress
    // window.
    close();
    auto *progress = new TInfoPrevodDialog;
    progress->Animate1->play();
    progress->ShowNow();
    // The run stays inside this handler: each step is drawn at once, and
    // the main window takes no input meanwhile.
    const auto setBar = [progress](int position) {
        progress->Indikator->setPosition(position);
        progress->Indikator->repaint();
    };

    conversion::Request request;
    // Any version text other than "3" counts as 4, and an empty drive text falls back to C. So the
    // request always carries one of two versions and some letter.
    request.version = Ver->text() == u"3" ? 3 : 4;
    request.drive = kontrola2->text().isEmpty() ? QChar(u'C') : kontrola2->text().at(0);
    request.catalogues = TakingPart();
    // Convert asks through this callback, at the moment it needs to know, whether a catalogue's
    // window is open.
    request.isOpen = [](int number) { return CatalogueRegistry::Instance().IsOpen(number); };
    setBar(3);
    // Starts as true. Whatever Convert leaves here picks one of the two failure messages below,
    // and true reports that the current data were left unchanged.
    bool unchanged = true;
    // An empty result means no failure is shown. Any other text is the reason given to the user.
    const QString failure = conversion::Convert(request, setBar, &unchanged);

    // The progress window is stopped and closed in both outcomes before any failure message
    // appears.
    progress->Animate1->stop();
    progress->close();
    if (!failure.isEmpty())
        errorboundary::ShowFailure(
            unchanged
                ? QStringLiteral("Převod nebyl proveden: %1 Současná data zůstala beze změny.")
                      .arg(failure)
                : QStringLiteral("Převod nebyl dokončen: %1").arg(failure));
}

#pragma once

#include "core/DialogTable.h"
#include "core/Placement.h"

#include <QObject>
#include <QPointer>

class QWidget;

// The dialog rule, one mechanism for every dialog of the program: showing a
// dialog hides SBO10 where its row says so, shows its status-bar indicator,
// plays its sound and disables the main window and the assistant (or only
// its opener); closing it undoes that by its row. A dialog joins by calling
// TDialogRule::Install(this) in its constructor after naming itself; its row
// in the dialog table (DialogTable.cpp) says the rest.
class TDialogRule : public QObject
{
    Q_OBJECT
public:
    // Watches the dialog's showing and closing from now on. A progress
    // window disables the main window at once.
    static void Install(QWidget *dialog);
    static TDialogRule *Of(const QWidget *dialog);

    // The dialog that opened a follow-up choice; by default the row's opener.
    void SetOpener(QWidget *opener) { m_opener = opener; }
    QWidget *Opener() const;

    ~TDialogRule() override;

    // What the SBO10 policies ask. A record window is open when the main
    // window has one; a catalogue is open as the catalogue registry says (its
    // record window exists or its Otevreni key reads 1).
    static bool RecordWindowOpen();
    static bool CatalogueOpen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDialogRule(QWidget *dialog, const dialogrule::Row &row);
    void Shown();
    void Closed();
    void SetTargetsEnabled(unsigned targets, bool enabled);

    QWidget *m_dialog;
    const dialogrule::Row &m_row;
    QPointer<QWidget> m_opener;
    bool m_open = false;
    unsigned m_disabledSinceCreation = 0;
};

// Shows a status-bar indicator of the main window (SBO1 to SBO10) or hides it.
void SetIndicator(int number, bool visible);

// Places dialog D beside the assistant by its kind and shows it: re-homes the
// assistant when D would not fit, shows the assistant when the family ini
// says it is not shown.
void PlaceBubbleBesideAssistant(QWidget *dialog, placement::BubbleKind kind);

// Places follow-up choice F beside the dialog O that offers it, disables O and
// shows F. F's close enables O again.
void PlaceBesideOpener(QWidget *followUp, QWidget *opener, int dx, int dy);

// Shows a window centred on the screen (tips, about, name, result, progress).
void ShowCentred(QWidget *window);

// Makes a form visible and active.
void ShowForm(QWidget *form);

// The screen the balloons and the assistant stand on.
QSize ScreenSize();

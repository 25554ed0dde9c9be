// The timer's refresh of the tape bars, the speed boxes and the lent mark,
// and the clipboard target of the text fields with cut, copy and paste.
#include "records/Databaze1.h"

#include "records/ClipboardTarget.h"
#include "records/TapeDisplay.h"
#include "widgets/DBEdit.h"
#include "widgets/Toolbar97.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using clipboardtarget::Operation;

namespace {

// Cut, copy and paste in the popup; the main window switches its own.
void SetClipboardCommandsEnabled(TDatabaze1Dialog *window, bool enabled)
{
    for (const char16_t *name : {u"MP1", u"MP2", u"MP3"})
        window->Item(name)->setEnabled(enabled);
    emit window->clipboardTargetChanged(enabled);
}

// The operation on every text field that carries the target's mark. Outside
// edit mode the fields hold the saved record, which a late command must not
// change.
void OnTarget(TDatabaze1Dialog *window, Operation operation)
{
    if (!window->EditMode())
        return;
    for (QWidget *field : window->TextFields())
        if (TDatabaze1Dialog::Tag(field) == 0)
            clipboardtarget::Perform(field, operation);
}

} // namespace

void TDatabaze1Dialog::SetUpTapeAndClipboard()
{
    TapeControls controls;
    controls.table = Table();
    controls.length = DELKA1;
    controls.number = C1;
    controls.cardEditing = [this] { return LoanCardEditing(); };
    controls.lentMark = RXLabel1;
    controls.back = TD7;
    for (int film = 1; film <= tapebars::FilmCount; ++film) {
        controls.sp[film - 1] = SpBox(film);
        controls.lp[film - 1] = LpBox(film);
        controls.positionBars[film - 1] = PositionBar(film);
        controls.segments[film - 1] = Segment(film);
    }
    m_tapeDisplay = new TTapeDisplay(controls, this);

    m_activeControl = new clipboardtarget::ActiveControl(this);
    for (QWidget *field : std::as_const(m_textFields))
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            clipboardtarget::KeepSelection(edit);
}

void TDatabaze1Dialog::Timer1Timer()
{
    m_tapeDisplay->Refresh();
}

void TDatabaze1Dialog::MP1Click()
{
    OnTarget(this, Operation::Cut);
}

void TDatabaze1Dialog::MP2Click()
{
    OnTarget(this, Operation::Copy);
}

void TDatabaze1Dialog::MP3Click()
{
    OnTarget(this, Operation::Paste);
}

void TDatabaze1Dialog::TextFieldEnter(QWidget *field)
{
    // The focus coming back with the window's activation enters nothing;
    // fields take the focus only in edit mode, and leaving edit mode hands
    // the focus on from field to field as they are disabled.
    if (!EditMode() || !m_activeControl->Enters(field))
        return;
    for (QWidget *text : std::as_const(m_textFields))
        SetTag(text, text == field ? 0 : 1);
    SetClipboardCommandsEnabled(this, true);
}

void TDatabaze1Dialog::C1Enter()
{
    QWidget *field = QApplication::focusWidget();
    if (!EditMode() || !m_activeControl->Enters(field))
        return;
    SetClipboardCommandsEnabled(this, false);
}

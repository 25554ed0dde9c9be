#pragma once

#include "RecordsFixture.h"

#include "core/Dates.h"
#include "records/DotazKonec.h"
#include "records/DotazOdstranit.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "widgets/DBEdit.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/ErrorReport.h"
#include "widgets/Hint.h"
#include "widgets/LookOut.h"
#include "widgets/OfficeButton.h"
#include "widgets/Toolbar97.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// The record windows' world with the save and delete questions, the main
// window active, and helpers to type into a window as a user does.
class CommandsFixture : public RecordsFixture
{
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        widgets::setErrorReporter(
            [this](QWidget *, const QString &message) { failures.append(message); });
        konec = std::make_unique<TDotazKonecDialog>();
        odstranit = std::make_unique<TDotazOdstranitDialog>();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    void TearDown() override
    {
        konec.reset();
        odstranit.reset();
        widgets::setErrorReporter({});
        RecordsFixture::TearDown();
    }

public:
    // The widget that takes a control's keys: an editable combo box's edit.
    static QWidget *KeyTarget(QWidget *control)
    {
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->lineEdit();
        return control;
    }
    static void SelectAll(QWidget *control)
    {
        QWidget *target = KeyTarget(control);
        if (auto *edit = qobject_cast<QLineEdit *>(target))
            edit->selectAll();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(target))
            memo->selectAll();
    }
    // What a field shows.
    static QString Text(QWidget *control)
    {
        QWidget *target = KeyTarget(control);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(target))
            return memo->toPlainText();
        return static_cast<QLineEdit *>(target)->text();
    }
    // Brings the page that holds the control to the front, gives it the
    // focus and replaces what it shows by typing, as a user does.
    static void Type(QWidget *control, const QString &text)
    {
        for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget())
            if (auto *pages = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                if (pages->indexOf(w) >= 0)
                    pages->setCurrentWidget(w);
        control->setFocus();
        SelectAll(control);
        QTest::keyClick(KeyTarget(control), Qt::Key_Backspace);
        // Letter by letter, Czech ones too.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, KeyTarget(control), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    static QLineEdit *Edit(TDatabaze1Dialog *window, const char *name)
    {
        return window->Component<QLineEdit>(QString::fromLatin1(name));
    }
    static void Type(TDatabaze1Dialog *window, const char *name, const QString &text)
    {
        Type(window->Component(QString::fromLatin1(name)), text);
    }
    // Film n recorded in SP (or LP), chosen as a user clicks it.
    static void ChooseSpeed(TDatabaze1Dialog *window, int film, bool sp)
    {
        auto *choice = qobject_cast<widgets::TDBRadioGroup *>(window->SpeedChoice(film));
        choice->buttons().at(sp ? 0 : 1)->click();
    }

    // The cassettes of a catalogue file as stored: number -> field value.
    QMap<int, QString> Stored(const QString &baseName, const char *field) const
    {
        dbase::Table table;
        OpenDataTable(table, baseName + QStringLiteral(".dbf"));
        QMap<int, QString> values;
        for (table.first(); !table.eof(); table.next())
            values.insert(table.fieldByName(QStringLiteral("CISLO")).asInteger(),
                          table.fieldByName(QLatin1String(field)).asString());
        return values;
    }

    QString Field(TDatabaze1Dialog *window, const char *name) const
    {
        return window->Table()->fieldByName(QLatin1String(name)).asString();
    }

    // Runs a handler as the program does, inside the error boundary.
    static void Run(const std::function<void()> &handler) { errorboundary::Run(handler); }

    // The main window's command states, as its timer sets them.
    void Tick() { main->Timer1Timer(); }

    // Opening leaves the main window active, as the user finds it.
    TDatabaze1Dialog *Open(int number)
    {
        TDatabaze1Dialog *window = RecordsFixture::Open(number);
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return window;
    }

    bool Shown(const QWidget *widget) const { return widget && !widget->isHidden(); }

    std::unique_ptr<TDotazKonecDialog> konec;
    std::unique_ptr<TDotazOdstranitDialog> odstranit;
};

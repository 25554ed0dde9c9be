#pragma once

#include "ShellFixture.h"

#include "app/Hlavni.h"
#include "app/Pomocnik.h"
#include "core/Data.h"
#include "core/Layouts.h"
#include "data/Otevreni.h"
#include "dbase/Table.h"
#include "program/CreationOrder.h"
#include "records/Databaze1.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "widgets/OfficeLabel.h"
#include "widgets/Toolbar97.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

// Every form of the program made as at start, on a 1280 x 1024 screen, in a
// program folder of the test's own; the assistant 104 x 104 at its work
// home 1164, 890.
class HelpFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_EQ(ScreenSize(), QSize(1280, 1024));
    }

    void TearDown() override
    {
        DestroyForms();
        ShellFixture::TearDown();
    }

    // Makes the forms; the settings and files a test wants come first.
    void Create()
    {
        CreateForms([](int) {});
    }

    // The main window shown, with its first showing run.
    void Start()
    {
        Create();
        Main()->show();
        QCoreApplication::processEvents();
    }

    THlavniDialog *Main() const { return FindForm<THlavniDialog>(u"HlavniDialog"); }
    TPomocnikDialog *Assistant() const { return FindForm<TPomocnikDialog>(u"PomocnikDialog"); }
    template <class T> T *Form(const char16_t *name) const
    {
        return FindForm<T>(QStringView(name));
    }
    template <class T> T *Child(QWidget *form, const char *name) const
    {
        return form->findChild<T *>(QLatin1String(name));
    }

    bool Shown(const char *indicator) const
    {
        return !Child<QLabel>(Main(), indicator)->isHidden();
    }

    // The tips table with these tips, one row each.
    void WriteTips(const QStringList &tips, const QString &fileName = QStringLiteral("TIPYX.DBF"))
    {
        dbase::Table table;
        CreateDataTable(table, fileName, layout::tips());
        for (const QString &tip : tips) {
            table.append();
            table.fieldByName(QStringLiteral("TIPDNE")).setAsString(tip);
            table.post();
        }
        table.close();
    }

    // The standard database with one cassette, opened through the open
    // dialog as the user does: its record window is the active one.
    TDatabaze1Dialog *OpenStandardDatabase()
    {
        dbase::Table table;
        CreateDataTable(table, QStringLiteral("VideoS.dbf"), layout::cassette());
        table.append();
        table.fieldByName(QStringLiteral("CISLO")).setAsInteger(1);
        table.post();
        table.close();
        Main()->MS2Click();
        auto *open = Form<TOtevreniDialog>(u"OtevreniDialog");
        QTest::mouseClick(open->Entry(1), Qt::LeftButton);
        QCoreApplication::processEvents();
        return Main()->ActiveRecordWindow();
    }

    void Click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
};

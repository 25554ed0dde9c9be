// The optional-database chain, clearing the standard database and the
// conversion chain, driven on the real forms over a program folder with
// four catalogues.
#include "RecordsFixture.h"

#include "core/OldData.h"
#include "data/Disketa.h"
#include "data/DotazJmeno.h"
#include "data/DotazPrevod.h"
#include "data/Editace.h"
#include "data/Jmeno.h"
#include "data/Novy.h"
#include "data/Prevod.h"
#include "data/PrevodVyber.h"
#include "data/Vymazat.h"
#include "data/ZrusitVolitelny.h"
#include "dbase/FileCalls.h"
#include "shell/FormEnabled.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// RecordsFixture's program folder is extended with empty template tables for the four catalogues
// in Data/Zaloha and a loan table. The old-data search is redirected into the folder, and every
// dialog of the optional-database, clearing and conversion chains is built and registered.
class DatabaseToolsTest : public RecordsFixture
{
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        // The templates have the cassette layout and no rows. Tests compare created files with
        // them byte for byte and remove them to make a template missing.
        QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        for (const char *base : {"VideoS", "Video1", "Video2", "Video3"})
            dbase::Table::create(folder.filePath(QStringLiteral("Data/Zaloha/%1.dbf").arg(base)),
                                 layout::cassette());
        // The loan table exists only so tests can check that clearing and cancelling leave its
        // bytes alone.
        Touch(QStringLiteral("Data/Pujcovna.dbf"));
        // The old-installation search looks under this home folder.
        // ConversionCommandsFollowTheOldInstallations builds its .wine tree there to switch the
        // conversion command on.
        environment.home = folder.filePath(QStringLiteral("home"));
        environment.mountsFile = folder.filePath(QStringLiteral("no-mounts"));
        olddata::SetEnvironmentForTesting(&environment);

        // The dialogs are made after the environment is redirected. Each is owned by the forms
        // vector.
        novy = make<TNovyDialog>();
        editace = make<TEditaceDialog>();
        jmeno = make<TJmenoDialog>();
        notice = make<TDotazJmenoDialog>();
        zrusit = make<TZrusitVolitelnyDialog>();
        vymazat = make<TVymazatDialog>();
        prevod = make<TPrevodDialog>();
        disketa = make<TDisketaDialog>();
        vyber = make<TPrevodVyberDialog>();
        question = make<TDotazPrevodDialog>();
    }
    void TearDown() override
    {
        // The dialogs are deleted before the environment is reset and the base fixture removes the
        // folder.
        forms.clear();
        olddata::SetEnvironmentForTesting(nullptr);
        RecordsFixture::TearDown();
    }

    // Creates a dialog, registers it with RegisterForm, and keeps ownership in forms, so
    // forms.clear() deletes it. The raw pointer returned stays valid until then.
    template <class T> T *make()
    {
        auto *form = new T;
        RegisterForm(form);
        forms.emplace_back(form);
        return form;
    }

    QByteArray Bytes(const QString &relative) const
    {
        QFile file(folder.filePath(relative));
        // A file that cannot be opened reads as an empty byte array, so two missing files compare
        // equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int Rows(const QString &base) const
    {
        dbase::Table table;
        OpenDataTable(table, base + QStringLiteral(".dbf"));
        return table.recordCount();
    }

    // Optional database k chosen in NovyDialog, then "create or rename".
    void OpenNameWindow(int k)
    {
        main->MS1Click();
        QTest::mouseClick(novy->Entry(k), Qt::LeftButton);
        QTest::mouseClick(editace->OfficeLabel1, Qt::LeftButton);
    }

    QString Name(int k) const
    {
        // An optional database's name is key Data<k> of the Volitelne section in the product ini.
        return Product().readString(QStringLiteral("Volitelne"), QStringLiteral("Data%1").arg(k));
    }

    olddata::Environment environment;
    std::vector<std::unique_ptr<QWidget>> forms;
    TNovyDialog *novy;
    TEditaceDialog *editace;
    TJmenoDialog *jmeno;
    TDotazJmenoDialog *notice;
    TZrusitVolitelnyDialog *zrusit;
    TVymazatDialog *vymazat;
    TPrevodDialog *prevod;
    TDisketaDialog *disketa;
    TPrevodVyberDialog *vyber;
    TDotazPrevodDialog *question;
};

// Catalogue 3 is open in this process while its Otevreni key is set to 0. The dialogs must still
// treat it as open, going by the window rather than the key.
TEST_F(DatabaseToolsTest, AnOpenCatalogueIsStruckOutWhateverItsKeySays)
{
    ASSERT_TRUE(Open(3));
    Product().writeInteger(QStringLiteral("Otevreni"), QStringLiteral("Databaze3"), 0);

    main->MS1Click();
    EXPECT_FALSE(novy->OfficeLabel3->isEnabled());
    EXPECT_EQ(StrikeOf(novy->OfficeLabel3, {novy->C3, novy->C4}), Strike::CrossedOut);
    EXPECT_TRUE(novy->OfficeLabel2->isEnabled());
    EXPECT_EQ(novy->OfficeLabel2->caption(), "Filmy & seriály");
    novy->close();

    // In the conversion chain the same catalogue is left out. Its check box in the choice window
    // is disabled, and the confirm button wakes only once another box is checked.
    main->MN3Click();
    EXPECT_FALSE(prevod->OfficeLabel2->isEnabled());
    EXPECT_TRUE(prevod->C1->isVisibleTo(prevod));
    EXPECT_TRUE(prevod->OfficeLabel3->isEnabled());
    QTest::mouseClick(prevod->OfficeLabel3, Qt::LeftButton);
    QTest::mouseClick(disketa->OfficeLabel3, Qt::LeftButton);
    ASSERT_TRUE(vyber->isVisible());
    EXPECT_FALSE(vyber->CheckBox3->isEnabled());
    EXPECT_TRUE(vyber->CheckBox1->isEnabled());
    EXPECT_FALSE(vyber->OfficeButton2->isEnabled());
    vyber->CheckBox1->setChecked(true);
    EXPECT_TRUE(vyber->OfficeButton2->isEnabled());
    vyber->close();
    // Closing each window of the chain gives the enabled state back to the window under it, down
    // to the main window.
    EXPECT_TRUE(FormEnabled(prevod));
    prevod->close();
    EXPECT_TRUE(FormEnabled(main.get()));
}

TEST_F(DatabaseToolsTest, ANameMustBeGivenAndIsStoredOnOneLine)
{
    // The ini bytes are kept so the end of the test can show that the accepted names were written.
    const QByteArray otevreni = Bytes(QStringLiteral("Kazetovna2000.ini"));
    struct Case
    {
        QString typed;
        bool accepted;
        QString stored;
    };
    // The cases run as follows. The default name, an empty name and blanks are refused. CR and LF
    // each become a space, so "\r\n" leaves two spaces and the typed text cannot start a new ini
    // section or key. The default name in capitals is accepted, so the comparison with it is
    // case-sensitive.
    const QList<Case> cases = {
        {OptionalDatabaseDefaultName, false, QString()},
        {QString(), false, QString()},
        {QStringLiteral("   "), false, QString()},
        {QStringLiteral("Filmy\r\n[Otevreni]\nDatabaze1=1"), true,
         QStringLiteral("Filmy  [Otevreni] Databaze1=1")},
        {OptionalDatabaseDefaultName.toUpper(), true, OptionalDatabaseDefaultName.toUpper()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        OpenNameWindow(1);
        ASSERT_TRUE(jmeno->isVisible());
        // The edit opens with the stored name, which differs in each case after an accepted
        // rename.
        EXPECT_EQ(jmeno->Edit1->text(), Name(1));
        jmeno->Edit1->setText(c.typed);
        QTest::keyClick(jmeno->Edit1, Qt::Key_Return);
        EXPECT_EQ(notice->isVisible(), !c.accepted);
        EXPECT_EQ(jmeno->isVisible(), !c.accepted);
        if (!c.accepted) {
            // While the notice is shown the name window is disabled. Enter on the notice gives it
            // back and the stored name stays as before.
            EXPECT_FALSE(FormEnabled(jmeno));
            notice->FormKeyDown(Qt::Key_Return);
            EXPECT_TRUE(FormEnabled(jmeno));
            EXPECT_EQ(Name(1), "Filmy & seriály");
            QTest::keyClick(jmeno->Edit1, Qt::Key_Escape);
            EXPECT_FALSE(jmeno->isVisible());
        } else {
            EXPECT_EQ(Name(1), c.stored);
            EXPECT_EQ(IniKey(1), -1);
        }
        EXPECT_TRUE(FormEnabled(main.get()));
    }
    EXPECT_NE(Bytes(QStringLiteral("Kazetovna2000.ini")), otevreni);
}

TEST_F(DatabaseToolsTest, CreatingRenamingAndCancellingTouchOnlyWhatTheyShould)
{
    // Create over a stray memo file: the three files come from the templates.
    ASSERT_TRUE(QFile::remove(DataPath("Video2.dbf")));
    ASSERT_TRUE(QFile::remove(DataPath("Video2.dbt")));
    Touch(QStringLiteral("Data/Video2.dbt"));
    Product().writeString(QStringLiteral("Volitelne"), QStringLiteral("Data2"),
                          OptionalDatabaseDefaultName);
    OpenNameWindow(2);
    // Label2 shows the number of the database being named.
    EXPECT_EQ(jmeno->Label2->text(), "2");
    jmeno->Edit1->setText(QStringLiteral("Nová"));
    QTest::mouseClick(jmeno->OfficeButton1, Qt::LeftButton);
    EXPECT_EQ(Name(2), "Nová");
    EXPECT_EQ(Bytes("Data/Video2.dbf"), Bytes("Data/Zaloha/Video2.dbf"));
    EXPECT_EQ(Bytes("Data/Video2.dbt"), Bytes("Data/Zaloha/Video2.dbt"));

    // Rename keeps the cassettes.
    OpenNameWindow(1);
    jmeno->Edit1->setText(QStringLiteral("Jiné"));
    jmeno->OfficeButton1Click();
    EXPECT_EQ(Name(1), "Jiné");
    EXPECT_EQ(Rows("Video1"), 3);

    // A missing template: the name stays, the window too, the file is named.
    ASSERT_TRUE(QFile::remove(DataPath("Video3.dbf")));
    ASSERT_TRUE(QFile::remove(folder.filePath("Data/Zaloha/Video3.dbf")));
    OpenNameWindow(3);
    jmeno->Edit1->setText(QStringLiteral("Bez šablony"));
    jmeno->OfficeButton1Click();
    EXPECT_EQ(Name(3), "Pohádky");
    EXPECT_TRUE(jmeno->isVisible());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains("Video3.dbf")) << failures.first().toStdString();
    jmeno->close();

    // Cancel: default name, files gone, loan table as it was.
    const QByteArray loans = Bytes("Data/Pujcovna.dbf");
    main->MS1Click();
    QTest::mouseClick(novy->Entry(1), Qt::LeftButton);
    ASSERT_TRUE(editace->OfficeLabel2->isEnabled());
    // Cancelling goes through the zrusit question, which shows the number 1. Enter confirms it,
    // resetting the name and deleting every Video1 file but no other table.
    QTest::mouseClick(editace->OfficeLabel2, Qt::LeftButton);
    EXPECT_FALSE(novy->isVisible());
    ASSERT_TRUE(zrusit->isVisible());
    EXPECT_EQ(zrusit->Label3->text(), "1");
    zrusit->FormKeyDown(Qt::Key_Return);
    EXPECT_FALSE(zrusit->isVisible());
    EXPECT_EQ(Name(1), OptionalDatabaseDefaultName);
    EXPECT_TRUE(QDir(folder.filePath("Data")).entryList({"Video1.*"}).isEmpty());
    EXPECT_EQ(Bytes("Data/Pujcovna.dbf"), loans);
    EXPECT_TRUE(FormEnabled(main.get()));

    // With its table gone it cannot be cancelled again.
    main->MS1Click();
    QTest::mouseClick(novy->Entry(1), Qt::LeftButton);
    // With Video1's files gone the cancel entry is disabled. Enter on editace then goes back to a
    // usable NovyDialog.
    EXPECT_FALSE(editace->OfficeLabel2->isEnabled());
    EXPECT_TRUE(editace->C1->isVisibleTo(editace));
    editace->FormKeyDown(Qt::Key_Return);
    EXPECT_TRUE(novy->isVisible());
    EXPECT_TRUE(FormEnabled(novy));
    novy->close();
}

// Another copy's create of the same database was killed after its file came
// in and before its name was stored. Naming the database here settles that
// create first: the name goes with files of its own, not with the other
// copy's file that the next start would take back.
TEST_F(DatabaseToolsTest, NamingADatabaseSettlesAnInterruptedCreateOfItFirst)
{
    // The scene is a create killed midway: Video2.dbf is already the template copy, and the name
    // key still holds the default. The hidden work folders hold a journal recording the name
    // "Nová" and the move of the template into Video2.dbf.
    ASSERT_TRUE(QFile::remove(DataPath("Video2.dbf")));
    ASSERT_TRUE(QFile::remove(DataPath("Video2.dbt")));
    Product().writeString(QStringLiteral("Volitelne"), QStringLiteral("Data2"),
                          OptionalDatabaseDefaultName);
    QDir(folder.path()).mkpath(QStringLiteral("Data/.sablona-Ab12Cd"));
    QDir(folder.path()).mkpath(QStringLiteral("Data/.puvodni-Ef34Gh"));
    ASSERT_TRUE(QFile::copy(folder.filePath("Data/Zaloha/Video2.dbf"), DataPath("Video2.dbf")));
    QFile journal(folder.filePath("Data/.puvodni-Ef34Gh/denik"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("Kazetovna 2000: presun souboru\nini\tVolitelne\tData2\tNová\n"
                  "new\t.sablona-Ab12Cd/Video2.dbf\tVideo2.dbf\nkonec\n");
    journal.close();

    OpenNameWindow(2);
    jmeno->Edit1->setText(QStringLiteral("Jiná"));
    jmeno->OfficeButton1Click();
    // Naming with "Jiná" must finish without a message and store the new name, not the journal's.
    EXPECT_TRUE(failures.isEmpty()) << failures.value(0).toStdString();
    EXPECT_EQ(Name(2), "Jiná");
    // Nothing is left for a later start to settle. Video2.dbf is the template, and no dot-named
    // work folder remains.
    EXPECT_EQ(SettleInterruptedSwaps(folder.filePath("Data")), QStringList());
    EXPECT_EQ(Bytes("Data/Video2.dbf"), Bytes("Data/Zaloha/Video2.dbf"));
    EXPECT_TRUE(QDir(folder.filePath("Data"))
                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(".")
                    .isEmpty());
}

// With the product ini read-only a new name cannot be stored: creating a
// database then makes no files either, so it is not offered for cancelling,
// and renaming one keeps its name; both say which file and why.
TEST_F(DatabaseToolsTest, ANameThatCannotBeStoredMakesNoDatabase)
{
    ASSERT_TRUE(QFile::remove(DataPath("Video2.dbf")));
    ASSERT_TRUE(QFile::remove(DataPath("Video2.dbt")));
    Product().writeString(QStringLiteral("Volitelne"), QStringLiteral("Data2"),
                          OptionalDatabaseDefaultName);
    const QString ini = folder.filePath(QStringLiteral("Kazetovna2000.ini"));
    // A read-only ini makes every name write fail with EACCES. The message must carry the ini path
    // and the system's reason text.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = Bytes(QStringLiteral("Kazetovna2000.ini"));
    const QByteArray video1 = Bytes(QStringLiteral("Data/Video1.dbf"));

    // Database 2 is created and database 1 renamed. Each attempt must leave its window open with
    // one message, which is cleared before the next attempt.
    for (int k : {2, 1}) {
        SCOPED_TRACE(k);
        OpenNameWindow(k);
        jmeno->Edit1->setText(QStringLiteral("Nová"));
        QTest::mouseClick(jmeno->OfficeButton1, Qt::LeftButton);
        EXPECT_TRUE(jmeno->isVisible());
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.first().contains(ini)) << failures.first().toStdString();
        EXPECT_TRUE(failures.first().contains(dbase::filecalls::reason(EACCES)))
            << failures.first().toStdString();
        failures.clear();
        jmeno->close();
    }
    EXPECT_EQ(Bytes(QStringLiteral("Kazetovna2000.ini")), before);
    EXPECT_EQ(Bytes(QStringLiteral("Data/Video1.dbf")), video1);
    // No Video2 file and no hidden "name-suffix" work entry may be left behind by the refused
    // create.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Data")))
                  .entryList({QStringLiteral("Video2.*"), QStringLiteral(".*-*")},
                             QDir::AllEntries | QDir::Hidden),
              QStringList());

    main->MS1Click();
    QTest::mouseClick(novy->Entry(2), Qt::LeftButton);
    // Since no table was made, database 2 is not offered for cancelling.
    EXPECT_FALSE(editace->OfficeLabel2->isEnabled());
    EXPECT_TRUE(editace->C1->isVisibleTo(editace));
    editace->FormKeyDown(Qt::Key_Escape);
    novy->close();
}

TEST_F(DatabaseToolsTest, ClearingEmptiesOnlyTheStandardDatabase)
{
    // A Kontrola key is set so the end can check that clearing leaves the rest of the ini alone.
    Product().writeInteger(QStringLiteral("Kontrola"), QStringLiteral("Pomocna"), 1);
    const QByteArray loans = Bytes("Data/Pujcovna.dbf");
    const QByteArray before = Bytes("Data/VideoS.dbf");
    // Escape, and then 0, which stands for a mouse click on OfficeButton2, are both ways out.
    // Neither may touch the standard table.
    for (int key : {int(Qt::Key_Escape), 0}) {
        main->MN1Click();
        ASSERT_TRUE(vymazat->isVisible());
        if (key)
            vymazat->FormKeyDown(key);
        else
            QTest::mouseClick(vymazat->OfficeButton2, Qt::LeftButton);
        EXPECT_FALSE(vymazat->isVisible());
        EXPECT_EQ(Bytes("Data/VideoS.dbf"), before);
    }

    // Clearing copies from the template, so hiding it makes the confirmed clear fail, with the
    // table unchanged and one prefixed message.
    QFile::rename(folder.filePath("Data/Zaloha/VideoS.dbf"), folder.filePath("Data/Zaloha/x"));
    main->MN1Click();
    vymazat->FormKeyDown(Qt::Key_Return);
    EXPECT_FALSE(vymazat->isVisible());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith("Standardní databáze nebyla vymazána: "));
    EXPECT_EQ(Bytes("Data/VideoS.dbf"), before);
    QFile::rename(folder.filePath("Data/Zaloha/x"), folder.filePath("Data/Zaloha/VideoS.dbf"));

    main->MN1Click();
    QTest::mouseClick(vymazat->OfficeButton1, Qt::LeftButton);
    // The count stays at 1, so the successful clear reported nothing new. Only VideoS is emptied,
    // while Video1 keeps its 3 rows.
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(Rows("VideoS"), 0);
    EXPECT_EQ(Rows("Video1"), 3);
    EXPECT_EQ(Bytes("Data/Pujcovna.dbf"), loans);
    EXPECT_EQ(Product().readInteger("Kontrola", "Pomocna", 0), 1);
    EXPECT_TRUE(FormEnabled(main.get()));
}

// While another copy has the standard database open, clearing it is not
// offered and refuses as it always did; the mark of a copy that was killed
// with it open stops neither.
TEST_F(DatabaseToolsTest, ClearingWaitsForAnotherCopyButNotForTheMarkOfAKilledOne)
{
    const QByteArray before = Bytes("Data/VideoS.dbf");
    OpenInOtherCopy(1);
    main->NastrojeClick();
    // The menu item is refreshed when the Nastroje menu opens. Calling ClearStandardDatabase
    // directly shows the refusal does not rest on the disabled item.
    EXPECT_FALSE(Item("MN1")->isEnabled());
    vymazat->ClearStandardDatabase();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(),
              "Standardní databáze nebyla vymazána: Standardní databáze je otevřená.");
    EXPECT_EQ(Bytes("Data/VideoS.dbf"), before);

    // KillOtherCopies leaves the open mark of a dead copy. The item and the clear must work
    // anyway.
    KillOtherCopies();
    main->NastrojeClick();
    EXPECT_TRUE(Item("MN1")->isEnabled());
    main->MN1Click();
    QTest::mouseClick(vymazat->OfficeButton1, Qt::LeftButton);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(Rows("VideoS"), 0);
}

TEST_F(DatabaseToolsTest, ConversionCommandsFollowTheOldInstallations)
{
    const auto enabled = [this](const char *item) {
        main->NastrojeClick();
        return Item(item)->isEnabled();
    };
    EXPECT_FALSE(enabled("MN3"));
    EXPECT_FALSE(enabled("MN6"));
    // The .wine path is spelled here with different letter case from the one in
    // ModesDecideWhichCataloguesTakePart. Both are found.
    QDir().mkpath(
        folder.filePath("home/.wine/drive_c/program files/LOMAR STUDIO/kazetovna_4_0/DATA"));
    Touch("home/.wine/drive_c/program files/LOMAR STUDIO/kazetovna_4_0/DATA/standard.dbf");
    EXPECT_TRUE(enabled("MN3"));
    EXPECT_FALSE(enabled("MN6"));

    // Pointing Prevod/Verze4 at a folder with no Standard.dbf overrides the home search and turns
    // MN3 off. A Standard.dbf in the program folder turns it back on.
    Product().writeString("Prevod", "Verze4", folder.filePath("Data"));
    EXPECT_FALSE(enabled("MN3"));
    // The program folder's own file counts, as the file search says.
    Touch("Standard.dbf");
    EXPECT_TRUE(enabled("MN3"));
}

TEST_F(DatabaseToolsTest, AFailedRunClosesTheProgressAndChangesNothing)
{
    // An empty Standard.dbf makes the conversion command available, but the conversion cannot read
    // it as a table.
    Touch("Standard.dbf");
    const QByteArray standard = Bytes("Data/VideoS.dbf");
    main->MN3Click();
    QTest::mouseClick(prevod->OfficeLabel2, Qt::LeftButton);
    EXPECT_TRUE(disketa->OfficeLabel1->isEnabled());
    QTest::mouseClick(disketa->OfficeLabel3, Qt::LeftButton);
    EXPECT_FALSE(prevod->isVisible());
    ASSERT_TRUE(question->isVisible());
    // The question receives the run's settings, "C", "1" and "4", in hidden fields. TakingPart
    // later reads these same fields.
    EXPECT_EQ(question->kontrola2->text(), "C");
    EXPECT_EQ(question->Kontrola->text(), "1");
    EXPECT_EQ(question->Ver->text(), "4");
    QTest::mouseClick(question->OfficeButton1, Qt::LeftButton);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith("Převod nebyl proveden: Tabulka Standard.dbf"))
        << failures.first().toStdString();
    EXPECT_TRUE(failures.first().endsWith(" Současná data zůstala beze změny."));
    // The progress window is removed with deleteLater. Deferred deletes are delivered here so that
    // FindForm can no longer see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindForm(u"InfoPrevodDialog"), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), "InfoPrevodDialog");
    EXPECT_TRUE(FormEnabled(main.get()));
    EXPECT_EQ(Bytes("Data/VideoS.dbf"), standard);
}

TEST_F(DatabaseToolsTest, ModesDecideWhichCataloguesTakePart)
{
    // The old installation has a standard table and optional databases 1 and 3 only, all in the
    // version 4 layout with no rows.
    const QString old =
        folder.filePath("home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data");
    QDir().mkpath(old + "/Data1");
    QDir().mkpath(old + "/Data3");
    dbase::Table::create(old + "/Standard.dbf", layout::version4());
    dbase::Table::create(old + "/Data1/Data1.dbf", layout::version4());
    dbase::Table::create(old + "/Data3/Data3.dbf", layout::version4());
    QMap<QString, QByteArray> before;
    for (const char *base : {"VideoS", "Video1", "Video2", "Video3"})
        before[base] = Bytes(QStringLiteral("Data/%1.dbf").arg(base));

    // Mode "1" with an absent Data2 key: optional database 2 takes part,
    // and without its old table the run is refused as a whole.
    {
        // The ini is rebuilt with names for databases 1 and 3 only, leaving the Data2 key absent.
        // The braces close the IniFile before the conversion reads it.
        IniFile ini = Product();
        QFile::remove(ini.fileName());
        ini.writeString("Volitelne", "Data1", "Jedna");
        ini.writeString("Volitelne", "Data3", "Tři");
    }
    question->Kontrola->setText("1");
    question->kontrola2->setText("C");
    question->Ver->setText("4");
    // In mode "1" an absent key does not exclude a database. So 2 takes part, and its missing old
    // table refuses the whole run.
    EXPECT_EQ(question->TakingPart(), (QList<int>{1, 2, 3, 4}));
    main->MN3Click();
    prevod->close();
    question->ConvertFromOldVersion();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains("Data2")) << failures.first().toStdString();
    // A refused run must leave all four current tables byte for byte as they were.
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(Bytes("Data/" + it.key() + ".dbf"), it.value()) << it.key().toStdString();

    // Mode "2", the standard database only, confirmed by Enter.
    main->MN3Click();
    QTest::mouseClick(prevod->OfficeLabel3, Qt::LeftButton);
    QTest::mouseClick(disketa->OfficeLabel3, Qt::LeftButton);
    ASSERT_TRUE(vyber->isVisible());
    // Enter with no catalogue checked is ignored and the choice window stays open.
    vyber->FormKeyDown(Qt::Key_Return);
    EXPECT_TRUE(vyber->isVisible());
    vyber->CheckBox1->setChecked(true);
    QTest::keyClick(vyber->CheckBox1, Qt::Key_Return);
    EXPECT_FALSE(vyber->isVisible());
    EXPECT_FALSE(prevod->isVisible());
    ASSERT_TRUE(question->isVisible());
    // Choosing through the chain switches the run to mode "2".
    EXPECT_EQ(question->Kontrola->text(), "2");
    question->FormKeyDown(Qt::Key_Return);
    EXPECT_EQ(failures.size(), 1);
    // The standard table takes the old, empty Standard.dbf's rows. The optional tables keep their
    // bytes.
    EXPECT_EQ(Rows("VideoS"), 0);
    for (const char *base : {"Video1", "Video2", "Video3"})
        EXPECT_EQ(Bytes(QStringLiteral("Data/%1.dbf").arg(base)), before[base]) << base;
    EXPECT_TRUE(FormEnabled(main.get()));
}

} // namespace

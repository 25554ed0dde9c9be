/*
 * Checks that the manual commands start the manual program found in the program folder, pass it
 * the start page and return without waiting for it. SetUp creates a program folder whose path
 * holds a blank and a caron, and points TAppPath at it. Manual writes kFake under a chosen name,
 * plus a start page. Record then creates the "go" file that releases the script and waits for the
 * lines it wrote. Case loops call DestroyForms and rebuild the folder before each Start, so every
 * Start sees only that case's files.
 */
#include "HelpFixture.h"

#include "app/Manual.h"
#include "app/Uvitani.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace {

// A stand-in for the manual: it waits until the test lets it go, then
// records its working folder, its arguments and a variable of its
// environment beside itself.
const char kFake[] = R"(#!/bin/sh
here=$(dirname "$0")
i=0
while [ ! -e "$here/go" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done
{ pwd; for a in "$@"; do echo "arg:$a"; done; echo "late:$KAZETOVNA_LATE"; } > "$here/record.tmp"
mv "$here/record.tmp" "$here/record"
)";

} // namespace

// The program folder's path holds a blank and a letter with a caron.
class ManualTest : public HelpFixture
{
protected:
    void SetUp() override
    {
        HelpFixture::SetUp();
        // The trailing slash lets the helpers build paths by plain concatenation, as in program +
        // "go".
        program = folder.filePath(QStringLiteral("Program č 1/"));
        ASSERT_TRUE(QDir().mkpath(program));
        // Set after the folder exists and before any Start, so the forms look for the manual in
        // this folder.
        TAppPath::SetPathForTesting(program);
    }

    void TearDown() override
    {
        // Cases set this variable in the test process; unsetting it keeps it out of later tests.
        qunsetenv("KAZETOVNA_LATE");
        HelpFixture::TearDown();
    }

    // Truncate lets a case overwrite an earlier file. Permissions are set after closing: owner
    // read and write, plus execute for owner, group and others when executable is true.
    void Write(const QString &relative, const QByteArray &content, bool executable)
    {
        const QString path = program + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        QFile::Permissions modes = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            modes |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        file.setPermissions(modes);
    }

    // An empty page writes only the program, leaving the start page absent.
    void Manual(const QString &name, const QString &page = "Html/Kazetovna2000/Index.htm")
    {
        Write(name, kFake, true);
        if (!page.isEmpty())
            Write(page, "<html></html>", false);
    }

    // What the fake recorded, once it ran; empty when it did not within
    // the bound.
    QStringList Record(int milliseconds = 10000)
    {
        // Creating "go" ends the script's wait loop, which gives up on its own after 200 × 0.05 s,
        // about 10 s. Without "go" the script would still run, just late.
        QFile go(program + "go");
        if (!go.open(QIODevice::WriteOnly))
            return {};
        go.close();
        QDeadlineTimer deadline(milliseconds);
        // The script writes record.tmp and renames it, so "record" appears only once complete.
        // Polling every 20 ms stops at the deadline, and then the open below fails and an empty
        // list is returned.
        while (!QFile::exists(program + "record") && !deadline.hasExpired())
            QThread::msleep(20);
        QFile file(program + "record");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // For one argument this gives three lines: the working folder, "arg:<page>" and
        // "late:<value>".
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    bool Enabled() { return Main()->Item(u"EM")->isEnabled(); }

    QString program;
};

TEST_F(ManualTest, StartedDirectlyWithTheStartPageInTheProgramFolder)
{
    const struct
    {
        const char *program;
        const char *page;
        const char *argument;
    } cases[] = {
        {"ManualQP4000", "Html/Kazetovna2000/Index.htm", "Html/Kazetovna2000/Index.htm"},
        {"ManualQP4000.exe", "Html/Kazetovna2000/Index.htm", "Html/Kazetovna2000/Index.htm"},
        {"MANUALQP4000.EXE", "Html/Kazetovna2000/index.HTM", "Html/Kazetovna2000/index.HTM"},
        {"manualqp4000", "Html/Kazetovna2000/INDEX.htm", "Html/Kazetovna2000/INDEX.htm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        // A fresh folder and fresh forms for each case, so an earlier case's manual cannot be
        // found.
        DestroyForms();
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        Manual(QLatin1String(c.program), QLatin1String(c.page));
        Start();
        ASSERT_TRUE(Enabled());
        EXPECT_TRUE(Main()->Button(u"EM1")->isEnabled());
        // Set after Start and before the click. The empty "late:" line checked below shows the
        // manual got the environment the program started with, not the current one.
        qputenv("KAZETOVNA_LATE", "set after the start");
        Main()->EMClick();
        // The click has returned while the manual still waits.
        EXPECT_FALSE(QFile::exists(program + "record"));
        const QStringList record = Record();
        ASSERT_EQ(record.size(), 3) << record.join('|').toStdString();
        // Both sides are canonicalised, so a temporary folder reached through a symbolic link
        // still compares equal.
        EXPECT_EQ(QDir(record[0]).canonicalPath(), QDir(program).canonicalPath());
        // The page is passed relative to the program folder and spelled as on disk, e.g.
        // "arg:Html/Kazetovna2000/index.HTM" for the third case.
        EXPECT_EQ(record[1], QStringLiteral("arg:") + QLatin1String(c.argument));
        // The environment the program was started with.
        EXPECT_EQ(record[2], QStringLiteral("late:"));
        EXPECT_TRUE(failures.isEmpty());
    }
}

TEST_F(ManualTest, EveryClickStartsItAgain)
{
    Manual("ManualQP4000");
    Start();
    for (int round = 0; round < 2; ++round) {
        // Both files are removed, so each round's script waits for a new "go" and writes a new
        // record. Round 0 clicks EM1, round 1 clicks EM.
        QFile::remove(program + "record");
        QFile::remove(program + "go");
        if (round == 0)
            Main()->EM1Click();
        else
            Main()->EMClick();
        EXPECT_EQ(Record().size(), 3) << round;
    }
}

TEST_F(ManualTest, MissingPiecesDisableTheCommandsForTheRun)
{
    const struct
    {
        const char *what;
        bool program, executable, page;
    } cases[] = {
        {"no program", false, false, true},
        {"no start page", true, true, false},
        {"no execute bit", true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DestroyForms();
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        // Each case leaves out one piece: the program, the page, or the execute bit.
        if (c.program)
            Write("ManualQP4000", kFake, c.executable);
        if (c.page)
            Write("Html/Kazetovna2000/Index.htm", "<html></html>", false);
        Start();
        EXPECT_FALSE(Enabled());
        EXPECT_FALSE(Main()->Button(u"EM1")->isEnabled());
        EXPECT_FALSE(Form<TUvitaniDialog>(u"UvitaniDialog")->OfficeLabel3->isEnabled());
        // Added later, it stays off for the run.
        Manual("ManualQP4000");
        EXPECT_FALSE(Enabled());
    }
}

TEST_F(ManualTest, RemovedAfterTheStartTheClickDoesNothing)
{
    Manual("ManualQP4000");
    Start();
    ASSERT_TRUE(Enabled());
    QFile::remove(program + "ManualQP4000");
    // The manual vanished after Start; the click must report nothing.
    Main()->EMClick();
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ManualTest, RefusedStartNamesTheFileAndWhy)
{
    const struct
    {
        const char *what;
        QByteArray content;
        const char *reason;
    } cases[] = {
        {"unrunnable format", "MZ\x90 a Windows program", "není program"},
        {"missing interpreter", "#!/nonexistent/interpreter\n", "interpret"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DestroyForms();
        // Cleared so the count below holds only this case's reports.
        failures.clear();
        Write("ManualQP4000.exe", c.content, true);
        Write("Html/Kazetovna2000/Index.htm", "<html></html>", false);
        Start();
        Main()->EMClick();
        ASSERT_EQ(failures.size(), 1);
        // Compared in native separators, the form the message uses for the path.
        EXPECT_TRUE(failures[0].contains(QDir::toNativeSeparators(program + "ManualQP4000.exe")))
            << failures[0].toStdString();
        EXPECT_TRUE(failures[0].contains(QString::fromUtf8(c.reason))) << failures[0].toStdString();
    }
}

// The message stands over the window whose command started the manual, so
// the welcome, which stays on top, cannot hide it.
TEST_F(ManualTest, RefusalIsShownOverTheWelcome)
{
    Write("ManualQP4000", "not a program", true);
    Write("Html/Kazetovna2000/Index.htm", "<html></html>", false);
    // Written before Start; the assert below shows the welcome is then visible.
    IniFile::family().writeString("Nastaveni", "Pomocnik", "1");
    IniFile::family().writeString("Nastaveni", "Uvitani", "1");
    Start();
    auto *welcome = Form<TUvitaniDialog>(u"UvitaniDialog");
    ASSERT_TRUE(welcome->isVisible());
    // With the sink emptied, the refusal is looked for as a message box rather than in failures.
    errorboundary::SetSink({});
    QWidget *parent = nullptr;
    QString text;
    // The box's own event loop runs this first.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            text = box->text();
            box->accept();
        }
    });
    Click(welcome->OfficeLabel3);
    EXPECT_EQ(parent, welcome);
    EXPECT_TRUE(text.contains(QStringLiteral("ManualQP4000"))) << text.toStdString();
    // The manual leaves the welcome open.
    EXPECT_TRUE(welcome->isVisible());
}

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A test program built with KAZETOVNA_TEST_SCREEN ("1280x1024") runs on an
// offscreen screen of that size, so positions computed from the screen come
// out as on a real desktop of that size. The plugin reads the screen from a
// file named in its options.
void ChooseOffscreenScreen()
{
#ifdef KAZETOVNA_TEST_SCREEN
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QStringList size = QStringLiteral(KAZETOVNA_TEST_SCREEN).split(QLatin1Char('x'));
    const QString path = QDir::temp().filePath(QStringLiteral("kazetovna-screen-%1-%2.json")
                                                   .arg(QStringLiteral(KAZETOVNA_TEST_SCREEN))
                                                   .arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(QStringLiteral(R"({"screens": [{"name": "Test", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(size.value(0), size.value(1))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    static const struct Remove
    {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};
#endif
}

} // namespace

// One QApplication for every test program, so widget and table tests run
// alike without a display (ctest sets QT_QPA_PLATFORM=offscreen).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ChooseOffscreenScreen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

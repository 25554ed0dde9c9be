// The main window's menu and tool bars are built and painted without the
// image format plugins: the only picture Qt reads for them, the extension
// button's, waits until a bar overflows. This program has painted nothing
// before, so the libraries mapped into it tell what the bars loaded.
#include "widgets/DeferredIconStyle.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

bool ImagePluginMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("imageformats/");
}

TEST(DeferredIconStyle, BarsAreBuiltAndPaintedWithoutTheImagePlugins)
{
    ASSERT_FALSE(ImagePluginMapped());
    QApplication::setStyle(
        new widgets::DeferredIconStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Soubor"))->addAction(QStringLiteral("&Konec"));
    window.addToolBar(QStringLiteral("Nástroje"))->addAction(QStringLiteral("Nový"));
    window.resize(400, 300);
    window.show();
    window.grab();
    EXPECT_FALSE(ImagePluginMapped());
}

} // namespace

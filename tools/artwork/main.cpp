// kazetovna_artwork: draws the program's pictures and synthesises its sounds.
//
//   kazetovna_artwork render --sources <art> --out <dir> [--obrazky <dir>] [--zvuky <dir>]
//       writes every picture below <dir> with <dir>/art.qrc listing them under
//       the prefix /art, the genre bitmaps into Obrazky and the sounds into Zvuky.
//   kazetovna_artwork gallery --sources <art> --out <dir>
//       writes sheets of every picture at its real size and enlarged.

#include "Bmp.h"
#include "Catalogue.h"
#include "Gallery.h"
#include "Sounds.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

QHash<QString, QString> options(const QStringList &args)
{
    QHash<QString, QString> out;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (!args[i].startsWith(QLatin1String("--")))
            throw std::runtime_error("unexpected argument " + args[i].toStdString());
        out.insert(args[i].mid(2), args[i + 1]);
    }
    return out;
}

// Writes only when the contents differ, so that an unchanged picture keeps its
// time stamp and nothing downstream is rebuilt for nothing. Returns whether it wrote.
bool writeFile(const QString &fileName, const QByteArray &data, bool always = false)
{
    QFile existing(fileName);
    if (!always && existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return false;
    existing.close();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error("cannot write " + fileName.toStdString());
    return true;
}

QByteArray png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QByteArray encode(const catalogue::Entry &e)
{
    return e.format == catalogue::Format::Bmp ? bmp::encode(e.image, e.bmpDepth) : png(e.image);
}

int render(const QHash<QString, QString> &opt)
{
    const QList<catalogue::Entry> entries = catalogue::build(opt.value(QStringLiteral("sources")));
    const QDir out(opt.value(QStringLiteral("out")));
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/art\">\n");
    bool changed = false;
    for (const auto &e : entries) {
        const QByteArray data = encode(e);
        changed |= writeFile(out.filePath(e.path), data);
        qrc += QStringLiteral("    <file>%1</file>\n").arg(e.path);
        if (e.format == catalogue::Format::Bmp && opt.contains(QStringLiteral("obrazky")))
            writeFile(
                QDir(opt.value(QStringLiteral("obrazky"))).filePath(QFileInfo(e.path).fileName()),
                data);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    // The resource list is rewritten whenever a picture changed, since the
    // resource compiler's step depends on it alone.
    writeFile(out.filePath(QStringLiteral("art.qrc")), qrc.toUtf8(), changed);

    if (opt.contains(QStringLiteral("zvuky"))) {
        const QDir zvuky(opt.value(QStringLiteral("zvuky")));
        for (const auto &s : sounds::all())
            writeFile(zvuky.filePath(s.fileName), s.wav);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() < 2)
            throw std::runtime_error(
                "usage: kazetovna_artwork render|gallery --sources <art> --out <dir>");
        const auto opt = options(args);
        if (!opt.contains(QStringLiteral("sources")) || !opt.contains(QStringLiteral("out")))
            throw std::runtime_error("--sources and --out are needed");
        if (args[1] == QLatin1String("render"))
            return render(opt);
        if (args[1] == QLatin1String("gallery")) {
            const auto files =
                gallery::write(catalogue::build(opt.value(QStringLiteral("sources"))),
                               opt.value(QStringLiteral("out")));
            for (const QString &f : files)
                std::printf("%s\n", qPrintable(f));
            return 0;
        }
        throw std::runtime_error("unknown command " + args[1].toStdString());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kazetovna_artwork: %s\n", e.what());
        return 1;
    }
}

#include "core/CatalogueRegistry.h"

#include "core/AppPath.h"
#include "core/Catalogues.h"
#include "core/FileLock.h"
#include "core/FindFile.h"
#include "core/IniFile.h"
#include "dbase/Table.h"
#include "dbase/TableLocks.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Whether an open mark without a window of this copy stands for a table
// another copy has open. Every copy holds a lock on its open tables' files,
// which the kernel drops however the copy ends: a mark no lock stands
// behind was left by a copy killed with the catalogue open.
bool MarkHeld(const CatalogueInfo &catalogue)
{
    // This copy's own open table holds the lock too, and hides any other's.
    if (const dbase::Table *table = CatalogueTable(catalogue); table && table->isActive())
        return true;
    const QString file =
        FilePathNoCase(GetPath() + QStringLiteral("Data"), CatalogueFileName(catalogue));
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT; // a file nobody has cannot be open
    const filelock::Holders holders = filelock::ByteHolders(fd, dbase::tablelocks::kInUse);
    ::close(fd);
    // Where the file system takes no such locks this copy works as the only
    // one, so the mark is not another's.
    return holders == filelock::Holders::Some || holders == filelock::Holders::Unknown;
}

} // namespace

CatalogueRegistry &CatalogueRegistry::Instance()
{
    static CatalogueRegistry registry;
    return registry;
}

CatalogueWindow *CatalogueRegistry::MakeWindow(int number) const
{
    if (!m_factory)
        throw std::logic_error("No record window can be made: none was registered.");
    return m_factory(number);
}

void CatalogueRegistry::MarkOpen(int number, QObject *window)
{
    if (!FindCatalogue(number) || !window || m_windows[number - 1] == window)
        return;
    m_windows[number - 1] = window;
    connect(window, &QObject::destroyed, this, &CatalogueRegistry::WindowDestroyed,
            Qt::UniqueConnection);
}

void CatalogueRegistry::MarkReleased(int number, const QObject *window)
{
    if (!FindCatalogue(number) || !window || m_windows[number - 1] != window)
        return;
    m_windows[number - 1] = nullptr;
}

void CatalogueRegistry::WindowDestroyed(QObject *window)
{
    for (int number = 1; number <= int(m_windows.size()); ++number)
        MarkReleased(number, window);
}

QObject *CatalogueRegistry::Window(int number) const
{
    return FindCatalogue(number) ? m_windows[number - 1] : nullptr;
}

bool CatalogueRegistry::IsOpen(int number) const
{
    const CatalogueInfo *catalogue = FindCatalogue(number);
    if (!catalogue)
        return false;
    if (m_windows[number - 1])
        return true;
    return IniFile::product().readInteger(OtevreniSection.toString(), catalogue->iniKey.toString(),
                                          0) == 1 &&
           MarkHeld(*catalogue);
}

bool CatalogueRegistry::IsAnyOpen() const
{
    for (const CatalogueInfo &catalogue : Catalogues)
        if (IsOpen(catalogue.number))
            return true;
    return false;
}

QString CatalogueRegistry::DisplayName(int number) const
{
    const CatalogueInfo *catalogue = FindCatalogue(number);
    if (!catalogue)
        return QString();
    if (const std::optional<QString> &name = m_names[number - 1])
        return *name;
    if (number == 1)
        return StandardDisplayName.toString();
    return IniFile::product().readString(VolitelneSection.toString(),
                                         catalogue->volitelneKey.toString());
}

void CatalogueRegistry::SetDisplayName(int number, const QString &name)
{
    if (FindCatalogue(number))
        m_names[number - 1] = name;
}

void CatalogueRegistry::ForgetDisplayNames()
{
    for (std::optional<QString> &name : m_names)
        name.reset();
}

#include "core/CatalogueRegistry.h"

#include "core/Catalogues.h"
#include "core/IniFile.h"

#include <stdexcept>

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
                                          0) == 1;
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

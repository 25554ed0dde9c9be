#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

// What a record window does for the forms that may not know its class: the
// open dialog names it and brings it to the front.
class CatalogueWindow
{
public:
    virtual ~CatalogueWindow() = default;
    // Brings the window to the front as the active child.
    virtual void ShowWindow() = 0;
    virtual void SetCaption(const QString &caption) = 0;
};
Q_DECLARE_INTERFACE(CatalogueWindow, "Kazetovna2000.CatalogueWindow")

// What every form may ask about the four catalogues, kept in one place:
// which are open, the name each goes by, and how a record window is made.
// A record window marks itself open when it is made and closed when it is
// released; the open dialog publishes the names its entries show.
class CatalogueRegistry : public QObject
{
    Q_OBJECT
public:
    // Makes the record window of catalogue n, which marks itself open.
    using WindowFactory = CatalogueWindow *(*)(int number);

    CatalogueRegistry() = default;
    // The program's one registry.
    static CatalogueRegistry &Instance();

    void SetWindowFactory(WindowFactory factory) { m_factory = factory; }
    // Throws what the factory throws, and when no factory was set.
    CatalogueWindow *MakeWindow(int number) const;

    // A window gone for good unmarks itself too.
    void MarkOpen(int number, QObject *window);
    void MarkReleased(int number, const QObject *window);
    // The marked window of catalogue n, else nullptr.
    QObject *Window(int number) const;
    // Whether catalogue n counts as open: a window is marked, or its key of
    // section Otevreni reads 1 and another copy has the table's file open (a
    // key left at 1 by a copy that was killed no longer counts; opening the
    // catalogue takes it over).
    bool IsOpen(int number) const;
    bool IsAnyOpen() const;

    // The open dialog's entry caption of catalogue n. Without one: the
    // standard database's fixed name, an optional database's name from
    // section Volitelne, read now.
    QString DisplayName(int number) const;
    void SetDisplayName(int number, const QString &name);
    // The open dialog is gone: the names are read afresh.
    void ForgetDisplayNames();

private:
    void WindowDestroyed(QObject *window);

    WindowFactory m_factory = nullptr;
    std::array<QObject *, 4> m_windows{};
    std::array<std::optional<QString>, 4> m_names;
};

#pragma once

#include <QProxyStyle>

namespace widgets {

// The application's style with the icons of the tool and menu bars'
// extension buttons made when first painted. A menu bar asks for its
// extension button's icon as it is constructed, and Qt reads that picture
// through an image reader that guesses its format: it loads every image
// format plugin, Qt Svg with them, before the main window is first shown.
// Deferred, those libraries load only when a bar is too narrow for its
// items. Every other icon is the base style's, made when asked for.
class DeferredIconStyle : public QProxyStyle
{
public:
    explicit DeferredIconStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace widgets

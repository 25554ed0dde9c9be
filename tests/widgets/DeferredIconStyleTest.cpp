#include "widgets/DeferredIconStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace {

// Counts the icons the style below is asked for.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override
    {
        ++asked;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    mutable int asked = 0;
};

QImage Painted(const QIcon &icon)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// The extension buttons' icons are made once, at their first use by any
// copy, and look as the base style's; every other icon is the base style's
// at once.
TEST(DeferredIconStyleTest, ExtensionIconsAreMadeAtTheirFirstUseAndLookAsTheBaseStyles)
{
    auto *counting = new CountingStyle(QStyleFactory::create(QStringLiteral("Windows")));
    widgets::DeferredIconStyle style(counting);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(which));
        const QIcon base = counting->standardIcon(which);
        counting->asked = 0;
        const QIcon icon = style.standardIcon(which);
        QIcon copy = icon;
        copy.detach();
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(counting->asked, 0);

        const QImage painted = Painted(copy);
        EXPECT_EQ(counting->asked, 1);
        EXPECT_EQ(painted, Painted(base));
        EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage(), base.pixmap(QSize(16, 16)).toImage());
        EXPECT_EQ(icon.availableSizes(), base.availableSizes());
        EXPECT_EQ(counting->asked, 1);
        EXPECT_NE(painted, Painted(QIcon()));
    }
    counting->asked = 0;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
    EXPECT_EQ(counting->asked, 1);
}

} // namespace

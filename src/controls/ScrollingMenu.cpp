/*
 * Gives a single menu its own proxy style that answers yes when asked whether menus scroll and
 * passes other hints on.
 */
#include "controls/ScrollingMenu.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The program's style, with menus that scroll.
class ScrollingMenuStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

void makeScrolling(QMenu& menu)
{
    // A new base style is created by name because the proxy takes ownership of its base; given the
    // application's own style, it would delete that along with the menu.
    auto* style = new ScrollingMenuStyle(QStyleFactory::create(QApplication::style()->name()));
    // setStyle does not take ownership, so the menu is made the parent and frees the style.
    style->setParent(&menu);
    menu.setStyle(style);
}

/*
 * Turns a theme number into the look of the running application. The number indexes the table
 * Looks, whose rows name a toolkit style and hold the colours and a style sheet. ApplyThemeLook
 * wraps that style in TBriskenStyle, derives a palette from the row with PaletteOf, sets the sheet
 * and stores the number in g_current, which the next call compares with its own. The style has to
 * be in place before the palette, because PaletteOf starts from the standard palette of the style
 * in use.
 */
#include "base/components/ThemeF.h"

#include "base/components/WindowHelpersF.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <iterator>

namespace {

// Index into Looks of the look last applied. The start value -1 matches no valid index, so the
// first valid call does its work in full.
int g_current = -1;

// The toolkit loads a few of its own PNG pictures at start (the tool bar's
// overflow button, the Fusion group box frame), and its plain loader first
// asks every image plugin whether it wants the file: all of them are loaded,
// with their libraries, for pictures it reads itself. The overflow button gets
// our own vector picture; the frame is read straight as PNG and drawn as the
// toolkit draws it.
class TBriskenStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Under another base style, such as the "Windows" of Stripes, the frame is left to that
        // style. The comparison needs the lower-case name the style factory gives its styles, not
        // the spelling in Looks.
        if (element == PE_FrameGroupBox && baseStyle()->name() == QLatin1String("fusion")) {
            // Read at the first group box drawn and kept for the program's life. A failed read is
            // kept too, and then the base style draws the frame.
            static const QPixmap frame = ReadPngPixmap(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
            if (!frame.isNull()) {
                constexpr int FusionTopMargin = 3;
                const auto *box = qobject_cast<const QGroupBox *>(widget);
                // The frame starts below the title line. An untitled box that cannot be checked
                // needs just the margin of 3. Otherwise the taller of indicator and text counts:
                // with an indicator of 14 and a font height of 17, the frame starts 17 + 3 = 20
                // pixels down. Without a group box widget the title's space is kept as well.
                const int top = box && !box->isCheckable() && box->title().isEmpty()
                                    ? FusionTopMargin
                                    : qMax(pixelMetric(PM_ExclusiveIndicatorHeight),
                                           option->fontMetrics.height()) +
                                          FusionTopMargin;
                // The outer 6 pixels on each side of the picture keep their thickness, so the
                // corners stay unscaled while the edges and the middle stretch to the box's size.
                qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0),
                                  QMargins(6, 6, 6, 6), frame);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        // The two overflow arrows, one per tool bar direction, are the icons replaced here; other
        // requests go on to the base style.
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return QIcon(QStringLiteral(":/brisken/more-h.svg"));
        if (icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(QStringLiteral(":/brisken/more-v.svg"));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// One row of the table. Colours are written 0xRRGGBB without alpha, which is enough because QColor
// built from a QRgb ignores alpha and is opaque.
struct TThemeLook {
    const char *Name;
    const char *Style;
    QRgb Window, Base, Button, Highlight, HighlightedText, Text;
    QRgb Accent; // the page headers' colour
    // Style sheet rules for the whole application. They find their widgets by class and object
    // name, so renaming a widget such as TheStatusBar silently drops its rules.
    const char *Sheet;
    // Defaults to false so that ordinary rows can leave it out; set, it makes PaletteOf replace
    // the derived frame colours and the disabled text.
    bool HighContrast = false;
};

// Default: the plain desktop look. OfficeXP: white menus, pale blue selection
// with a dark blue frame. Stripes: the classic grey look with striped bars.
// Office11Adaptive: the blue gradients of the 2003 office suite, orange selection.
const TThemeLook Looks[] = {
    {"Default", "Fusion", 0xefefef, 0xffffff, 0xefefef, 0x308cc6, 0xffffff, 0x000000, 0x2a7ab0,
     "QStatusBar#TheStatusBar { border-top: 1px solid palette(mid); }"},
    {"OfficeXP", "Fusion", 0xf7f6f3, 0xffffff, 0xefede5, 0x316ac5, 0xffffff, 0x000000, 0x316ac5,
     "QMenuBar#TBXToolbar1 { background: #efede5; border-bottom: 1px solid #c5c2b8; }"
     "QMenuBar#TBXToolbar1::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }"
     "QMenu { background: #fcfcf9; border: 1px solid #8a867a; }"
     "QMenu::item:selected { background: #c1d2ee; color: black; border: 1px solid #316ac5; }"
     "QToolBar#TheTBXToolbar { background: #ffffff; border-right: 1px solid #c5c2b8;"
     " spacing: 2px; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolButton { border: 1px solid transparent; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolBarExtension { padding: 0px; }"
     "QToolBar#TheTBXToolbar QToolButton:hover { background: #c1d2ee;"
     " border: 1px solid #316ac5; }"
     "QToolBar#TheTBXToolbar QToolButton:checked { background: #c1d2ee;"
     " border: 1px solid #316ac5; }"
     "QStatusBar#TheStatusBar { background: #efede5; border-top: 1px solid #c5c2b8; }"},
    {"Stripes", "Windows", 0xd4d0c8, 0xffffff, 0xd4d0c8, 0x0a246a, 0xffffff, 0x000000, 0x0a246a,
     "QMenuBar#TBXToolbar1 { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0,"
     " y2:0.12, stop:0 #d4d0c8, stop:0.5 #d4d0c8, stop:0.51 #c8c4bc, stop:1 #c8c4bc); }"
     "QToolBar#TheTBXToolbar { background: qlineargradient(spread:repeat, x1:0, y1:0,"
     " x2:0.04, y2:0, stop:0 #d4d0c8, stop:0.5 #d4d0c8, stop:0.51 #c4c0b8, stop:1 #c4c0b8);"
     " border-right: 2px groove #808080; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolButton { padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolBarExtension { padding: 0px; }"
     "QToolBar#TheTBXToolbar QToolButton:checked { background: #0a246a; color: white; }"
     "QStatusBar#TheStatusBar { border-top: 2px groove #808080; }"},
    {"Office11Adaptive", "Fusion", 0xe3effe, 0xffffff, 0xd8e6fb, 0xfb8c3c, 0x000000, 0x000000,
     0x3d6cc0,
     "QMenuBar#TBXToolbar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
     " stop:0 #e3effe, stop:1 #9ebfef); border-bottom: 1px solid #6f8dc0; }"
     "QMenuBar#TBXToolbar1::item:selected { background: #ffe6a0; border: 1px solid #000080; }"
     "QMenu { background: #f6f6f6; border: 1px solid #002d96; }"
     "QMenu::item:selected { background: #ffeec2; color: black; border: 1px solid #000080; }"
     "QToolBar#TheTBXToolbar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
     " stop:0 #e3effe, stop:1 #9ebfef); border-right: 1px solid #6f8dc0; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolButton { border: 1px solid transparent; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolBarExtension { padding: 0px; }"
     "QToolBar#TheTBXToolbar QToolButton:hover { background: qlineargradient(x1:0, y1:0,"
     " x2:0, y2:1, stop:0 #fffcdb, stop:1 #ffd68c); border: 1px solid #000080; }"
     "QToolBar#TheTBXToolbar QToolButton:checked { background: qlineargradient(x1:0, y1:0,"
     " x2:0, y2:1, stop:0 #fed88f, stop:1 #fb8c3c); border: 1px solid #000080; }"
     "QStatusBar#TheStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
     " stop:0 #c4daf9, stop:1 #9ebfef); }"},
    // HighContrast: black on white with black frames, the selection and the
    // page shown in white on black. Light, as the desktops' own high-contrast
    // themes are, so that the program's coloured texts keep their contrast.
    {"HighContrast", "Fusion", 0xffffff, 0xffffff, 0xffffff, 0x000000, 0xffffff, 0x000000, 0x000080,
     "QMenuBar#TBXToolbar1 { border-bottom: 2px solid black; }"
     "QMenuBar#TBXToolbar1::item:selected { background: black; color: white; }"
     "QMenu { border: 2px solid black; }"
     "QMenu::item:selected { background: black; color: white; }"
     "QToolBar#TheTBXToolbar { border-right: 2px solid black; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolButton { border: 2px solid transparent; padding: 4px; }"
     "QToolBar#TheTBXToolbar QToolBarExtension { padding: 0px; }"
     "QToolBar#TheTBXToolbar QToolButton:hover { border: 2px solid black; }"
     "QToolBar#TheTBXToolbar QToolButton:checked { background: black; color: white;"
     " border: 2px solid black; }"
     "QStatusBar#TheStatusBar { border-top: 2px solid black; }",
     true},
};
// The range checks below test against ThemeCount and then index Looks, so the two must agree. This
// catches a row added or removed, but not a changed order, which would give saved theme numbers
// another look.
static_assert(std::size(Looks) == ThemeCount);

// Builds the palette on a copy of `base`, so roles not set here keep the style's own colours.
// Setting a role without naming a group sets it for active, inactive and disabled widgets alike,
// hence the disabled colours come after the general ones.
QPalette PaletteOf(const TThemeLook &look, const QPalette &base)
{
    QPalette p = base;
    const QColor window(look.Window), button(look.Button);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Base, QColor(look.Base));
    p.setColor(QPalette::AlternateBase, window.lighter(104));
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::Highlight, QColor(look.Highlight));
    p.setColor(QPalette::HighlightedText, QColor(look.HighlightedText));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(look.Text));
    // The bevel shades follow from the button colour: lighter(150) multiplies its brightness by
    // 1.5, darker(130) divides it by 1.3. For the Default button 0xefefef (239), Mid is about 184,
    // Dark 149 and Shadow 80, while Light and Midlight overflow and end as white.
    p.setColor(QPalette::Light, button.lighter(150));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, button.darker(300));
    // The accent travels in the Link role, so hyperlinks drawn with this palette take the same
    // colour.
    p.setColor(QPalette::Link, QColor(look.Accent));
    p.setColor(QPalette::ToolTipBase, QColor(0xffffe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // Must follow the loop that sets the same three roles for every group, or that loop would
    // overwrite the disabled grey.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, button.darker(170));
    // Comes last because it overwrites shades set above. With a white button the derived disabled
    // text would be a grey of 150 (255 / 1.7); 0x59, which is 89, is clearly darker.
    if (look.HighContrast) {
        // Frames in black, and a disabled text that can still be read.
        for (auto role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            p.setColor(role, Qt::black);
        p.setColor(QPalette::ToolTipBase, Qt::white);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, QColor(0x59, 0x59, 0x59));
    }
    return p;
}

} // namespace

QString ThemeName(int theme)
{
    if (theme < 0 || theme >= ThemeCount)
        return {};
    return QLatin1String(Looks[theme].Name);
}

bool ApplyThemeLook(int theme)
{
    // Also refuses to run before the application object exists, since there is nothing yet to
    // carry a style sheet.
    if (theme < 0 || theme >= ThemeCount || !qApp)
        return false;
    // Set again, the same style would repolish every widget for nothing.
    if (theme == g_current)
        return true;
    const TThemeLook &look = Looks[theme];
    // The proxy takes ownership of the created style and the application that of the proxy, so
    // nothing is deleted here. If the toolkit does not know the style's name, the present style
    // stays and the palette and sheet are still applied.
    if (QStyle *style = QStyleFactory::create(QLatin1String(look.Style)))
        QApplication::setStyle(new TBriskenStyle(style));
    // Asks the style just set, not the old palette, so that no colours of the previous look carry
    // over.
    QApplication::setPalette(PaletteOf(look, QApplication::style()->standardPalette()));
    qApp->setStyleSheet(QLatin1String(look.Sheet));
    g_current = theme;
    return true;
}

int CurrentThemeLook()
{
    return g_current;
}

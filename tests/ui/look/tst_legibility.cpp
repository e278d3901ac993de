// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of the three windows can be read: whole in its control in
// whatever faces the machine has, and dark on the program's own colours in
// whatever palette the desktop has.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <cmath>
#include <memory>

#include "look/contentsheet.h"
#include "look/contrast.h"
#include "look/colorbox.h"
#include "look/radioringstyle.h"
#include "testprogram.h"

namespace {


// Finds the pixel of least luminance in the area, which for dark text on a lighter ground is the
// ink, as the smoothed edges of the letters are lighter. The area is first clipped to the image;
// when nothing is left, or all of it is white, the answer is white.
QColor darkest(const QImage &image, const QRect &area)
{
    QColor found = Qt::white;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (luminance(pixel) < luminance(found))
                found = pixel;
        }
    }
    return found;
}

// The largest difference in red, green or blue, from 0 to 255; alpha plays no part. Between (0, 0,
// 0) and (10, 64, 3) it is 64.
int distance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A desktop in Breeze Dark, as KDE's colour scheme sets it: light text on
// dark grey.
QPalette darkPalette()
{
    QPalette palette;
    const QColor text(0xfc, 0xfc, 0xfc);
    palette.setColor(QPalette::Window, QColor(0x20, 0x23, 0x26));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x14, 0x16, 0x18));
    palette.setColor(QPalette::AlternateBase, QColor(0x1d, 0x1f, 0x22));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x29, 0x2c, 0x30));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Light, QColor(0x40, 0x45, 0x4b));
    palette.setColor(QPalette::Midlight, QColor(0x34, 0x38, 0x3c));
    palette.setColor(QPalette::Mid, QColor(0x1d, 0x1f, 0x22));
    palette.setColor(QPalette::Dark, QColor(0x13, 0x15, 0x16));
    palette.setColor(QPalette::Shadow, QColor(0x0c, 0x0d, 0x0e));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(0x29, 0x2c, 0x30));
    palette.setColor(QPalette::ToolTipText, text);
    // The calls without a group write active, inactive and disabled alike, so the disabled greys
    // have to come after them or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x70, 0x72));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6e, 0x70, 0x72));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6e, 0x70, 0x72));
    return palette;
}

// A desktop in GNOME's Adwaita-dark, as a platform theme hands it to Qt.
QPalette adwaitaDarkPalette()
{
    QPalette palette;
    const QColor text(0xee, 0xee, 0xec);
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
    palette.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    palette.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::Dark, QColor(0x1b, 0x1b, 0x1b));
    palette.setColor(QPalette::Shadow, QColor(0x0e, 0x0e, 0x0e));
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x91, 0x91, 0x90));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x91, 0x91, 0x90));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x91, 0x91, 0x90));
    return palette;
}

// The strongest contrast any pixel in the area has against the colour.
double strongestContrast(const QImage &image, const QRect &area, const QColor &ground)
{
    // 1 is the ratio of a colour against itself and the lowest there is, so an area wholly outside
    // the image gives 1 and fails any real minimum.
    double strongest = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), ground));
    }
    return strongest;
}

// Puts the desktop's palette back when a test ends, passed or not.
class PaletteGuard
{
public:
    // Saves the palette in force at this moment, so a guard must be made before the test sets one
    // of its own.
    PaletteGuard()
        : m_saved(QApplication::palette())
    {
    }
    // Runs on the early return of a failed check too. The tests declare the guard before their
    // TestProgram, so the windows are gone by the time the palette goes back.
    ~PaletteGuard() { QApplication::setPalette(m_saved); }
    // A copy would put the palette back a second time, at the end of its own life.
    PaletteGuard(const PaletteGuard &) = delete;
    PaletteGuard &operator=(const PaletteGuard &) = delete;

private:
    QPalette m_saved;
};

// How a control's text is cut, or nothing when the whole of it shows.
QString cut(const QWidget &window, QWidget &control)
{
    // Each kind of control below supplies its text, the room it leaves for that text and any extra
    // width taken up beside it; the end compares the three using the metrics of the control's
    // font.
    const QFontMetrics metrics = control.fontMetrics();
    QString text;
    QRect room;
    int extra = 0;
    if (auto *box = qobject_cast<ColorBox *>(&control)) {
        // Its caption starts right inside its border.
        text = box->text();
        room = box->contentsRect();
    } else if (auto *label = qobject_cast<QLabel *>(&control)) {
        text = label->text();
        // A negative indent means none was set, and QLabel then works one out: half the width of
        // an x when it has a frame, otherwise nothing. With an x 7 pixels wide, a framed label
        // loses 3.
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
        extra = indent;
        const int margin = label->margin();
        // contentsRect() leaves out the frame but still includes the label's margin, so that comes
        // off here: with a margin of 2, 100 x 20 becomes 96 x 16.
        room = label->contentsRect().marginsRemoved({margin, margin, margin, margin});
    } else if (auto *button = qobject_cast<QAbstractButton *>(&control)) {
        // The mark of a shortcut letter is not drawn as a character and must not add to the width:
        // "&Ok" is measured as "Ok".
        text = button->text().remove(u'&');
        QStyleOptionButton option;
        // initFrom() fills in what all widgets share, such as size, state and palette, but not
        // what is special to push buttons. A style may keep room for the border of a default
        // button, which narrows the contents, so those flags are added by hand.
        option.initFrom(button);
        auto *push = qobject_cast<QPushButton *>(button);
        if (push && push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push && push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        // A button that is not a push button is measured as a radio button.
        const QStyle::SubElement contents = push ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents;
        room = button->style()->subElementRect(contents, &option, button);
        // A push button draws its picture beside the text, 4 pixels apart.
        if (push && !button->icon().isNull())
            extra = button->iconSize().width() + 4;
    } else if (auto *group = qobject_cast<QGroupBox *>(&control)) {
        text = group->title();
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = text;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        // The style works out the title's rectangle from the text it is given, so a long title
        // could come out wider than the group. Cutting it to the group leaves the part that can be
        // seen.
        room = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)
                   .intersected(group->rect());
    }
    // Also the way out for a control of none of the kinds above, whose text was never set.
    if (text.isEmpty())
        return {};
    // The text is measured as one line, at the full height of the font whatever letters it has. On
    // a push button with a 16 pixel icon, extra is 20, so a text 50 wide needs 70.
    const QSize needed(metrics.horizontalAdvance(text) + extra, metrics.height());
    // Fitting in the control is not enough: a control that reaches past the edge of the window is
    // cut there, with its text.
    const QRect onWindow(control.mapTo(&window, QPoint()), control.size());
    if (needed.width() <= room.width() && needed.height() <= room.height() && window.rect().contains(onWindow))
        return {};
    // The point at the end is the control's bottom right corner on the window, to hold against the
    // window's size when it is the edge that cuts.
    return QStringLiteral("%1 \"%2\" in %3: needs %4x%5 in %6x%7 at (%8,%9)")
        .arg(control.objectName(), text, shownFace(control))
        .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height())
        .arg(onWindow.right()).arg(onWindow.bottom());
}

// All three windows on the screen, as a change of the desktop's palette
// while running finds them at the latest.
void showAll(TestProgram &program)
{
    for (QWidget *window : {static_cast<QWidget *>(&program.board), static_cast<QWidget *>(&program.status),
                            static_cast<QWidget *>(&program.about)}) {
        window->show();
        // In a helper a failed QVERIFY records the failure and leaves the helper, not the test
        // that called it.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
}

// The desktop's palette changes while the windows are up: Qt hands the change
// on to them through posted events.
void changeWhileRunning(const QPalette &palette)
{
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
}

} // namespace

// Measures what Qt really lays out and paints: texts against the room in their controls, the fonts
// that were matched, and the pixels of grabbed pictures. Apart from the last test, which paints a
// bare radio indicator, each test builds a TestProgram of its own and shows the windows it needs,
// since sizes, fonts and colours are settled only then. Tests that set a palette hold a
// PaletteGuard, so that no test passes its colours on to the next.
class tst_Legibility : public QObject
{
    Q_OBJECT

private slots:
    void wholeTextInEveryControl_data();
    void wholeTextInEveryControl();
    void heavyCaptionsAreBold();
    void eachControlGetsItsFontOnce();
    void ownColorsCarryDarkText_data();
    void ownColorsCarryDarkText();
    void controlsFollowTheDesktop_data();
    void controlsFollowTheDesktop();
    void unselectedRadioStandsOut_data();
    void unselectedRadioStandsOut();
    void ringOnlyOverFusion_data();
    void ringOnlyOverFusion();
};

void tst_Legibility::wholeTextInEveryControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("board") << "board";
    QTest::newRow("status dialog") << "status";
    QTest::newRow("About window") << "about";
}

void tst_Legibility::wholeTextInEveryControl()
{
    QFETCH(QString, window);

    TestProgram program;
    // The casts give the branches one type, which the conditional operator needs. A name other
    // than these two means the About window.
    QWidget &shown = window == u"board" ? static_cast<QWidget &>(program.board)
                   : window == u"status" ? static_cast<QWidget &>(program.status)
                                         : static_cast<QWidget &>(program.about);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QStringList cuts;
    int checked = 0;
    for (QWidget *control : shown.findChildren<QWidget *>()) {
        // The board owns the dialog, whose controls are checked on their own.
        if (control->window() != &shown)
            continue;
        if (!qobject_cast<QLabel *>(control) && !qobject_cast<QAbstractButton *>(control)
            && !qobject_cast<QGroupBox *>(control))
            continue;
        ++checked;
        const QString how = cut(shown, *control);
        if (!how.isEmpty())
            cuts << how;
    }
    // Had the search found nothing, there would be no cuts either and the test would pass without
    // measuring a thing.
    QVERIFY(checked >= 6);
    // The cuts are gathered first, so that one failure lists all of them, one to a line.
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));

    // The About texts, sized to their text, keep at least the room on their
    // right that they have on their left, beside the photograph.
    if (window == u"about") {
        // right() is the last column inside a rectangle, hence the 1: a picture whose right() is
        // 109 and a label at x 119 have 119 - 109 - 1 = 9 free columns between them.
        const int room = shown.findChild<QLabel *>("Label1")->x() - shown.findChild<QLabel *>("MyImage")->geometry().right() - 1;
        QCOMPARE(room, 9);
        for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
            // Counted the same way, in a window 440 wide the last column is 439, so a label ending
            // at 430 leaves 9 and just passes.
            const QRect label = shown.findChild<QLabel *>(name)->geometry();
            QVERIFY2(shown.width() - 1 - label.right() >= room,
                     qPrintable(QStringLiteral("%1 ends at %2").arg(name).arg(label.right())));
        }
    }
}

void tst_Legibility::heavyCaptionsAreBold()
{
    TestProgram program;
    const QList<ColorBox *> boxes = program.board.findChildren<ColorBox *>();
    // The exact number also keeps the loop from passing on an empty list.
    QCOMPARE(boxes.size(), 52);
    for (ColorBox *box : boxes) {
        // QFontInfo tells which font was really matched. The box's own font only repeats what was
        // asked for, and would still say bold where the machine had put in a lighter face.
        const QFontInfo font(box->font());
        QVERIFY2(font.bold() && font.weight() >= QFont::Bold,
                 qPrintable(box->objectName() + ": " + shownFace(*box) + " " + font.styleName()));
    }
}

void tst_Legibility::eachControlGetsItsFontOnce()
{
    // A change of font throws away what a control has laid out: at start-up
    // each control should see its own font arrive once. A control made on a
    // parent with a font of its own gets that font while Qt is still making
    // the plain widget underneath, which has laid out nothing: only changes
    // that reach the control as its own class count, at most one of them.
    class FontChanges : public QObject
    {
    public:
        // One entry for each font change, with the class the object had at that moment.
        // metaObject() is virtual, so while a base constructor is running it names the base class.
        QHash<QObject *, QList<const QMetaObject *>> seenAs;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::FontChange)
                seenAs[watched].append(watched->metaObject());
            // The event goes on to its receiver, so watching changes nothing.
            return false;
        }
    } changes;
    // On the application the filter sees events for the objects of the main thread, those not yet
    // made included. It must be in place before the program is built, or the changes at start-up
    // would be missed.
    qApp->installEventFilter(&changes);
    TestProgram program;
    // The dialog's controls get theirs when it first shows, and only then.
    program.status.show();
    // Fonts handed out again at the second showing would bring a control's count to 2.
    program.status.hide();
    program.status.show();
    qApp->removeEventFilter(&changes);

    // The loop below passes on whatever was never recorded, so this and the named controls prove
    // that the filter did see the windows get their fonts.
    QVERIFY(changes.seenAs.size() > 60);
    for (const char *control : {"Nome", "Label1", "BitBtn1", "emUso"})
        QVERIFY2(changes.seenAs.contains(program.status.findChild<QObject *>(control)), control);
    for (auto it = changes.seenAs.cbegin(); it != changes.seenAs.cend(); ++it) {
        // Entries made under a base class do not count: a label seen first as QWidget and then as
        // QLabel has two entries but a count of 1.
        const qsizetype own = it.value().count(it.key()->metaObject());
        QVERIFY2(own <= 1, qPrintable(QStringLiteral("%1: %2 changes").arg(it.key()->objectName()).arg(own)));
    }
}

void tst_Legibility::ownColorsCarryDarkText_data()
{
    QTest::addColumn<QPalette>("palette");
    // True sets the palette before the windows are made, false once they are on the screen, so
    // that start-up and a live change are both covered.
    QTest::addColumn<bool>("beforeTheWindows");
    QTest::newRow("standard palette") << QApplication::style()->standardPalette() << true;
    QTest::newRow("dark palette") << darkPalette() << true;
    QTest::newRow("dark palette chosen while running") << darkPalette() << false;
}

void tst_Legibility::ownColorsCarryDarkText()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, beforeTheWindows);

    const PaletteGuard guard;
    if (beforeTheWindows)
        QApplication::setPalette(palette);
    TestProgram program;
    showAll(program);
    if (!beforeTheWindows)
        changeWhileRunning(palette);

    const QImage board = program.board.grab().toImage();
    const QList<ColorBox *> boxes = program.board.findChildren<ColorBox *>();
    QCOMPARE(boxes.size(), 52);
    for (ColorBox *box : boxes) {
        // The box gives its contents in its own coordinates, while the picture is of the whole
        // board. pos() is enough to move them, as at the designed size the sheet holding the boxes
        // starts at the board's corner.
        const QRect text = box->contentsRect().translated(box->pos());
        const QColor ink = darkest(board, text);
        const QString what = QStringLiteral("%1: ink %2 on %3").arg(box->objectName(), ink.name(), box->color().name());
        // Thin strokes are smoothed into the ground and may not reach full black, so each channel
        // has some slack: #404040, at 64, passes and #414141 does not.
        QVERIFY2(distance(ink, Qt::black) <= 64, qPrintable(what));
        // Black ink alone proves little on a dark box. 4.5 to 1 is the WCAG minimum for text of
        // ordinary size.
        QVERIFY2(contrast(ink, box->color()) >= 4.5, qPrintable(what));
    }

    // The About labels stand on the sky: their ink against the darkest of
    // the sky behind them.
    const QList<std::pair<const char *, QColor>> labels{
        {"Label1", Qt::black}, {"Label3", Qt::black}, {"Label2", Qt::black}, {"Label4", Qt::blue}, {"Label5", Qt::blue}};
    const QImage about = program.about.grab().toImage();
    // Hidden only after the first picture is taken; the second then shows the sky that the letters
    // covered, at the same places.
    for (const auto &[name, color] : labels)
        program.about.findChild<QLabel *>(name)->hide();
    const QImage sky = program.about.grab().toImage();
    for (const auto &[name, color] : labels) {
        const QRect text = program.about.findChild<QLabel *>(name)->geometry();
        // A label with next to no width would have no ink to judge.
        QVERIFY2(text.width() > 20, name);
        const QColor ink = darkest(about, text);
        // Dark ink has its lowest contrast where the ground is darkest, so a pass here holds for
        // the whole area behind the label.
        const QColor ground = darkest(sky, text);
        const QString what = QStringLiteral("%1: ink %2 on %3").arg(name, ink.name(), ground.name());
        QVERIFY2(distance(ink, color) <= 64, qPrintable(what));
        // Text lighter than the sky would make darkest() return sky from both pictures. Ink and
        // ground would then be equal, which this strict comparison refuses.
        QVERIFY2(luminance(ink) < luminance(ground), qPrintable(what));
        QVERIFY2(contrast(ink, ground) >= 4.5, qPrintable(what));
    }
}

void tst_Legibility::controlsFollowTheDesktop_data()
{
    // The same rows, so that the program's own colours and the desktop's are tried under the same
    // palettes and at the same moments.
    ownColorsCarryDarkText_data();
}

void tst_Legibility::controlsFollowTheDesktop()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, beforeTheWindows);

    const PaletteGuard guard;
    if (beforeTheWindows)
        QApplication::setPalette(palette);
    TestProgram program;
    showAll(program);
    if (!beforeTheWindows)
        changeWhileRunning(palette);

    // Each control with a role whose colour has to be the desktop's. A control appears twice where
    // both its ground and its text matter.
    const QList<std::pair<QWidget *, QPalette::ColorRole>> desktop{
        {program.board.findChild<ContentSheet *>(), QPalette::Window},
        {&program.status, QPalette::Window},
        {program.status.findChild<QLabel *>("Label1"), QPalette::WindowText},
        {program.status.findChild<QWidget *>("GrupoStatus"), QPalette::WindowText},
        {program.status.findChild<QWidget *>("emUso"), QPalette::WindowText},
        {program.status.findChild<QWidget *>("Nome"), QPalette::Base},
        {program.status.findChild<QWidget *>("Nome"), QPalette::Text},
        {program.status.findChild<QWidget *>("BitBtn1"), QPalette::Button},
        {program.status.findChild<QWidget *>("BitBtn1"), QPalette::ButtonText},
        {program.status.findChild<QWidget *>("BitBtn2"), QPalette::ButtonText},
        {program.board.findChild<QWidget *>("Button1"), QPalette::Button},
        {program.board.findChild<QWidget *>("Button1"), QPalette::ButtonText},
        {program.about.findChild<QWidget *>("BitBtn1"), QPalette::Button},
        {program.about.findChild<QWidget *>("BitBtn1"), QPalette::ButtonText},
    };
    for (const auto &[control, role] : desktop) {
        // findChild() gives null for a name it does not find, and the next check reads through the
        // pointer.
        QVERIFY(control);
        QVERIFY2(control->palette().color(role) == palette.color(role),
                 qPrintable(QStringLiteral("%1: %2, the desktop's %3")
                                .arg(control->objectName(), control->palette().color(role).name(),
                                     palette.color(role).name())));
    }
    // The About window keeps its own white.
    QCOMPARE(program.about.findChild<ContentSheet *>()->palette().color(QPalette::Window), QColor(Qt::white));
}

void tst_Legibility::unselectedRadioStandsOut_data()
{
    // No column for the moment of change here: the palette is set before the program is made.
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("standard palette") << QApplication::style()->standardPalette();
    QTest::newRow("Breeze Dark") << darkPalette();
    QTest::newRow("Adwaita-dark") << adwaitaDarkPalette();
}

void tst_Legibility::unselectedRadioStandsOut()
{
    QFETCH(QPalette, palette);

    const PaletteGuard guard;
    QApplication::setPalette(palette);
    TestProgram program;
    program.status.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.status));
    // "Em Uso" is not selected when the dialog first opens.
    auto *emUso = program.status.findChild<QRadioButton *>("emUso");
    // The dot of a selected button could supply the contrast by itself and hide a faint circle.
    QVERIFY(!emUso->isChecked());
    QStyleOptionButton option;
    option.initFrom(emUso);
    // Only the circle's own area is measured, as the caption beside it would easily pass in its
    // place.
    const QRect indicator = emUso->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, emUso);
    // With an empty area the ratio would be 1 and the failure would seem to be one of colour; this
    // tells the two apart.
    QVERIFY(indicator.width() >= 8);
    const QColor ground = program.status.palette().color(QPalette::Window);
    // The picture is of the control alone, so its corner is (0, 0), as it is for the rectangle the
    // style gave.
    const double ratio = strongestContrast(emUso->grab().toImage(), indicator, ground);
    // 3 to 1 is the WCAG minimum for the parts of a control needed to recognise it, lower than the
    // one for text.
    QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1:1 against %2").arg(ratio, 0, 'f', 2).arg(ground.name())));
}

void tst_Legibility::ringOnlyOverFusion_data()
{
    QTest::addColumn<QString>("style");
    // Whether the ring must make the picture differ from the one the plain style paints.
    QTest::addColumn<bool>("drawn");
    QTest::newRow("Fusion, the ring drawn over its circle") << "Fusion" << true;
    QTest::newRow("Windows, its own circle left alone") << "Windows" << false;
}

// The ring stands at the place and size of Fusion's circle: over another
// style's it would stand beside it.
void tst_Legibility::ringOnlyOverFusion()
{
    QFETCH(QString, style);
    QFETCH(bool, drawn);
    if (!QStyleFactory::keys().contains(style))
        QSKIP("this Qt has no such style");

    // The ring wraps the application's style as it finds it.
    const QString before = QApplication::style()->name();
    // Setting a style by name replaces the application's style object, which is why the name was
    // kept above and not a pointer.
    QApplication::setStyle(style);
    const RadioRingStyle ring;
    // Put back before any check can end the test, so that later rows and tests start from the
    // usual style.
    QApplication::setStyle(before);
    // The factory hands ownership to the caller. This is the same style without the ring, to
    // compare with.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style));

    QStyleOptionButton option;
    option.rect = QRect(0, 0, 16, 16);
    // Enabled and not selected, the state in which the circle has to stand out by itself.
    option.state = QStyle::State_Enabled | QStyle::State_Off;
    option.palette = adwaitaDarkPalette();
    const auto paint = [&](const QStyle &by) {
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill, two pictures could differ where
        // neither style had painted.
        image.fill(option.palette.color(QPalette::Window));
        QPainter painter(&image);
        by.drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
        return image;
    };
    // Compares pixel by pixel: over Fusion at least one has to differ, over Windows none may.
    QCOMPARE(paint(ring) != paint(*plain), drawn);
}

// Makes a QApplication before the tests run, which widgets, styles and palettes need.
QTEST_MAIN(tst_Legibility)
#include "tst_legibility.moc"

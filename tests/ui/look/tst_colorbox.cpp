// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QSignalSpy>
#include <QTest>

#include "look/colorbox.h"

// A box reports a click only for what a person means by one: the left button
// pressed and released, both inside the box.
class tst_ColorBox : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
};

namespace {

struct Press {
    Qt::MouseButton button;
    QPoint at;
};

using Presses = QList<Press>;

// Within a 53 x 22 box and well outside it.
const QPoint inside(20, 10);
const QPoint outside(80, 10);

} // namespace

void tst_ColorBox::clicks_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<Press>("release");
    QTest::addColumn<int>("clicks");

    QTest::newRow("left press and release inside") << Press{Qt::LeftButton, inside} << Press{Qt::LeftButton, inside} << 1;
    // Other buttons
    QTest::newRow("right button") << Press{Qt::RightButton, inside} << Press{Qt::RightButton, inside} << 0;
    QTest::newRow("middle button") << Press{Qt::MiddleButton, inside} << Press{Qt::MiddleButton, inside} << 0;
    QTest::newRow("left press, right release") << Press{Qt::LeftButton, inside} << Press{Qt::RightButton, inside} << 0;
    // Moving off or onto the box between press and release
    QTest::newRow("release outside") << Press{Qt::LeftButton, inside} << Press{Qt::LeftButton, outside} << 0;
    QTest::newRow("press outside, release inside") << Press{Qt::LeftButton, outside} << Press{Qt::LeftButton, inside} << 0;
}

void tst_ColorBox::clicks()
{
    QFETCH(Press, press);
    QFETCH(Press, release);

    ColorBox box;
    box.resize(53, 22);
    QSignalSpy clicked(&box, &ColorBox::clicked);
    if (box.rect().contains(press.at))
        QTest::mousePress(&box, press.button, Qt::NoModifier, press.at);
    QTest::mouseRelease(&box, release.button, Qt::NoModifier, release.at);
    QTEST(int(clicked.count()), "clicks");

    // Whatever happened, the next proper click counts once.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, inside);
    QTEST(int(clicked.count()) - 1, "clicks");
}

QTEST_MAIN(tst_ColorBox)
#include "tst_colorbox.moc"

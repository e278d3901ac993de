// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "look/colorbox.h"
#include "dialogdriver.h"
#include "look/faces.h"
#include "windows/program.h"

// The program's windows, with a hand on the status dialog.
struct TestProgram : Program {
    DialogDriver driver{status};

    ColorBox *box(const QString &name) const { return board.findChild<ColorBox *>(name); }
    QList<ColorBox *> channelBoxes() const
    {
        QList<ColorBox *> boxes;
        for (ColorBox *b : board.findChildren<ColorBox *>()) {
            if (b->objectName().startsWith(u"FM"))
                boxes << b;
        }
        return boxes;
    }

    // Clicks a box; the script runs in the dialog that the click opens.
    void clickBox(const QString &name, const QString &script)
    {
        driver.whenShown(script);
        QTest::mouseClick(box(name), Qt::LeftButton);
    }
};

// The face a control really gets, after any substitution, as "Family 13px".
inline QString shownFace(const QWidget &control)
{
    const QFontInfo font(control.font());
    return QStringLiteral("%1 %2px").arg(font.family()).arg(font.pixelSize());
}

// The face a control should get on this machine for the font that its window
// names ("13px Arial Black"), in the form of shownFace(): the first of its
// stand-ins that is installed.
inline QString expectedFace(const QString &sizeAndFamily)
{
    const qsizetype space = sizeAndFamily.indexOf(u' ');
    const QStringList installed = QFontDatabase::families();
    for (const QString &face : standInFaces(sizeAndFamily.mid(space + 1))) {
        if (installed.contains(face))
            return face + u' ' + sizeAndFamily.left(space);
    }
    return QStringLiteral("no stand-in installed for ") + sizeAndFamily;
}

// What every window's table checks of each control its definition makes: of
// the kind named, with its text, in the face that stands in for its font.
// The caller returns when QTest::currentTestFailed() says this failed.
inline void verifyDesignedControl(const QWidget *control, const QByteArray &kind, const char *textProperty,
                                  const QString &text, const QString &font)
{
    QVERIFY(control);
    QCOMPARE(QByteArray(control->metaObject()->className()), kind);
    QCOMPARE(control->property(textProperty).toString(), text);
    QCOMPARE(shownFace(*control), expectedFace(font));
}

// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFontInfo>
#include <QTest>

#include "colourbox.h"
#include "dialogdriver.h"
#include "program.h"

// The program's windows, with a hand on the status dialog.
struct TestProgram : Program {
    DialogDriver driver{status};

    ColourBox *box(const QString &name) const { return board.findChild<ColourBox *>(name); }
    QList<ColourBox *> channelBoxes() const
    {
        QList<ColourBox *> boxes;
        for (ColourBox *b : board.findChildren<ColourBox *>()) {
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

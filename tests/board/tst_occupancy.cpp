// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "occupancy.h"

using board::Color;
using board::StatusOutcome;

namespace {

using Steps = QList<std::pair<StatusOutcome, std::string>>;

} // namespace

// Feeds dialog outcomes to a board::Occupancy and reads back each channel's colour, hint and
// description. The table-driven test applies a row's steps in order to one fresh object, so a
// later step meets what the earlier ones left, and then checks that the other channels kept their
// default state. Names go in as a callable, which lets the test count how often they are asked
// for. The other tests cover the starting state and indexes outside the plan.
class tst_Occupancy : public QObject
{
    Q_OBJECT

private slots:
    void startsAllFree();
    void applyOutcome_data();
    void applyOutcome();
    void outsideThePlanChangesNothing();
};

void tst_Occupancy::startsAllFree()
{
    const board::Occupancy occupancy;
    for (int i = 0; i < board::channelCount; ++i) {
        // Equality with a default ChannelState would still hold if that default changed, so the
        // checks after it pin the default's own values.
        QCOMPARE(occupancy.state(i), board::ChannelState{});
        QCOMPARE(occupancy.state(i).color, Color::Lime);
        QVERIFY(occupancy.state(i).hint.empty());
        QVERIFY(!occupancy.state(i).showHint);
        QVERIFY(!occupancy.inUse(i));
    }
    QCOMPARE(board::rgb(Color::Lime), (board::Rgb{0, 255, 0}));
    QCOMPARE(board::rgb(Color::Red), (board::Rgb{255, 0, 0}));
}

void tst_Occupancy::applyOutcome_data()
{
    // Each step is an outcome and the name left in the dialog, applied to
    // channel 2 (72.050) in order.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("showHint");
    // Counts calls of the name callable over all steps of the row, not just the last.
    QTest::addColumn<int>("namesRead");
    QTest::addColumn<QString>("description");

    // In use
    QTest::newRow("in use with a name") << Steps{{StatusOutcome::InUse, "Ana"}} << true << "Ana" << true << 1 << "Em uso: Ana";
    QTest::newRow("in use again replaces the name") << Steps{{StatusOutcome::InUse, "Ana"}, {StatusOutcome::InUse, "Rui"}} << true << "Rui" << true << 2 << "Em uso: Rui";
    QTest::newRow("default name for an empty one") << Steps{{StatusOutcome::InUse, "Não comentado"}} << true << "Não comentado" << true << 1 << "Em uso: Não comentado";
    QTest::newRow("accented name kept whole") << Steps{{StatusOutcome::InUse, "Joaquim José Barros"}} << true << "Joaquim José Barros" << true << 1 << "Em uso: Joaquim José Barros";
    // The description follows the colour, not the hint: a red channel with the hint "Livre" still
    // reads "Em uso: Livre".
    QTest::newRow("pilot called Livre") << Steps{{StatusOutcome::InUse, "Livre"}} << true << "Livre" << true << 1 << "Em uso: Livre";
    // Free
    QTest::newRow("free on a channel never set") << Steps{{StatusOutcome::Free, "ignored"}} << false << "Livre" << true << 0 << "Livre";
    // The count of 1 comes from the InUse step alone; Free writes "Livre" as the hint without
    // asking for a name.
    QTest::newRow("free on a red channel") << Steps{{StatusOutcome::InUse, "Ana"}, {StatusOutcome::Free, "ignored"}} << false << "Livre" << true << 1 << "Livre";
    QTest::newRow("free twice") << Steps{{StatusOutcome::Free, "x"}, {StatusOutcome::Free, "y"}} << false << "Livre" << true << 0 << "Livre";
    // No change: the name is not even read
    QTest::newRow("no change at start") << Steps{{StatusOutcome::NoChange, "Ana"}} << false << "" << false << 0 << "Livre";
    QTest::newRow("no change keeps a red channel") << Steps{{StatusOutcome::InUse, "Ana"}, {StatusOutcome::NoChange, "Rui"}} << true << "Ana" << true << 1 << "Em uso: Ana";
    QTest::newRow("still open changes nothing") << Steps{{StatusOutcome::Open, "Ana"}} << false << "" << false << 0 << "Livre";
    // A value outside the named outcomes acts like NoChange: Ana stays from the first step and Rui
    // is never read, so the count stays at 1.
    QTest::newRow("unknown code 4 changes nothing") << Steps{{StatusOutcome::InUse, "Ana"}, {StatusOutcome{4}, "Rui"}} << true << "Ana" << true << 1 << "Em uso: Ana";
    QTest::newRow("negative code changes nothing") << Steps{{StatusOutcome{-1}, "Rui"}} << false << "" << false << 0 << "Livre";
}

void tst_Occupancy::applyOutcome()
{
    QFETCH(Steps, steps);
    QFETCH(bool, red);

    constexpr int target = 2;
    board::Occupancy occupancy;
    int namesRead = 0;
    for (const auto &step : steps) {
        // The lambda holds step by reference, so it is good only during this pass of the loop.
        occupancy.apply(target, step.first, [&] {
            ++namesRead;
            return step.second;
        });
    }

    const board::ChannelState &state = occupancy.state(target);
    QCOMPARE(state.color, red ? Color::Red : Color::Lime);
    QCOMPARE(occupancy.inUse(target), red);
    QTEST(QString::fromStdString(state.hint), "hint");
    QTEST(state.showHint, "showHint");
    QTEST(namesRead, "namesRead");
    QTEST(QString::fromStdString(board::description(state)), "description");
    for (int i = 0; i < board::channelCount; ++i) {
        if (i != target)
            QCOMPARE(occupancy.state(i), board::ChannelState{});
    }
}

void tst_Occupancy::outsideThePlanChangesNothing()
{
    board::Occupancy occupancy;
    const auto name = [] { return std::string("Ana"); };
    // -1 and channelCount are the nearest indexes on either side of the valid range, 0 to
    // channelCount - 1.
    occupancy.apply(-1, StatusOutcome::InUse, name);
    occupancy.apply(board::channelCount, StatusOutcome::Free, name);
    for (int i = 0; i < board::channelCount; ++i)
        QCOMPARE(occupancy.state(i), board::ChannelState{});
    // Reading outside the range throws, whereas apply silently ignores such an index.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, occupancy.state(board::channelCount));
}

QTEST_APPLESS_MAIN(tst_Occupancy)
#include "tst_occupancy.moc"

#include <QStringList>
#include <QTest>

#include "occupancy.h"

using board::Colour;
using board::StatusOutcome;

class tst_Occupancy : public QObject
{
    Q_OBJECT

private slots:
    void startsAllFree();
    void applyOutcome_data();
    void applyOutcome();
    void outsideThePlanChangesNothing();
    void statusCodesKeepTheirValues();
};

void tst_Occupancy::startsAllFree()
{
    const board::Occupancy occupancy;
    for (int i = 0; i < board::channelCount; ++i) {
        QCOMPARE(occupancy.state(i), board::ChannelState{});
        QCOMPARE(occupancy.state(i).color, Colour::Lime);
        QVERIFY(occupancy.state(i).hint.empty());
        QVERIFY(!occupancy.state(i).showHint);
        QVERIFY(!occupancy.inUse(i));
    }
    QCOMPARE(board::rgb(Colour::Lime), (board::Rgb{0, 255, 0}));
    QCOMPARE(board::rgb(Colour::Red), (board::Rgb{255, 0, 0}));
}

void tst_Occupancy::applyOutcome_data()
{
    // Each step is "outcome name", applied to channel 2 (72.050) in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("showHint");
    QTest::addColumn<int>("namesRead");
    QTest::addColumn<QString>("description");

    // In use
    QTest::newRow("in use with a name") << QStringList{"1 Ana"} << true << "Ana" << true << 1 << "Ana";
    QTest::newRow("in use again replaces the name") << QStringList{"1 Ana", "1 Rui"} << true << "Rui" << true << 2 << "Rui";
    QTest::newRow("default name for an empty one") << QStringList{"1 Não comentado"} << true << "Não comentado" << true << 1 << "Não comentado";
    QTest::newRow("accented name kept whole") << QStringList{"1 Joaquim José Barros"} << true << "Joaquim José Barros" << true << 1 << "Joaquim José Barros";
    // Free
    QTest::newRow("free on a channel never set") << QStringList{"3 ignored"} << false << "Livre" << true << 0 << "Livre";
    QTest::newRow("free on a red channel") << QStringList{"1 Ana", "3 ignored"} << false << "Livre" << true << 1 << "Livre";
    QTest::newRow("free twice") << QStringList{"3 x", "3 y"} << false << "Livre" << true << 0 << "Livre";
    // No change: the name is not even read
    QTest::newRow("no change at start") << QStringList{"2 Ana"} << false << "" << false << 0 << "Livre";
    QTest::newRow("no change keeps a red channel") << QStringList{"1 Ana", "2 Rui"} << true << "Ana" << true << 1 << "Ana";
    QTest::newRow("still open changes nothing") << QStringList{"0 Ana"} << false << "" << false << 0 << "Livre";
    QTest::newRow("unknown code 4 changes nothing") << QStringList{"1 Ana", "4 Rui"} << true << "Ana" << true << 1 << "Ana";
    QTest::newRow("negative code changes nothing") << QStringList{"-1 Rui"} << false << "" << false << 0 << "Livre";
}

void tst_Occupancy::applyOutcome()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, red);

    constexpr int target = 2;
    board::Occupancy occupancy;
    int namesRead = 0;
    for (const QString &step : steps) {
        const int space = step.indexOf(' ');
        const auto outcome = static_cast<StatusOutcome>(step.left(space).toInt());
        const std::string name = step.mid(space + 1).toStdString();
        occupancy.apply(target, outcome, [&] {
            ++namesRead;
            return name;
        });
    }

    const board::ChannelState &state = occupancy.state(target);
    QCOMPARE(state.color, red ? Colour::Red : Colour::Lime);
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
    occupancy.apply(-1, StatusOutcome::InUse, name);
    occupancy.apply(board::channelCount, StatusOutcome::Free, name);
    for (int i = 0; i < board::channelCount; ++i)
        QCOMPARE(occupancy.state(i), board::ChannelState{});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, occupancy.state(board::channelCount));
}

void tst_Occupancy::statusCodesKeepTheirValues()
{
    // The codes are the platform's modal results: the window layer passes them through as integers.
    QCOMPARE(static_cast<int>(StatusOutcome::Open), 0);
    QCOMPARE(static_cast<int>(StatusOutcome::InUse), 1);
    QCOMPARE(static_cast<int>(StatusOutcome::NoChange), 2);
    QCOMPARE(static_cast<int>(StatusOutcome::Free), 3);
}

QTEST_APPLESS_MAIN(tst_Occupancy)
#include "tst_occupancy.moc"

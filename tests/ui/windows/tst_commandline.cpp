// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "windows/commandline.h"

using Action = CommandLine::Action;

// Needs no application object: read() works on a plain list of strings and reports what to do,
// without doing it.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

// Only the Refuse rows carry an error text; for every other action it has to be empty.
void tst_CommandLine::read_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("error");

    QTest::newRow("no arguments") << QStringList{} << Action::Start << QString();
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << QString();
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << QString();
    // The order does not matter: -v comes first and help is still chosen.
    QTest::newRow("help wins over version") << QStringList{"-v", "-h"} << Action::Help << QString();
    // "offscreen" is consumed as the value of -platform, so it is not refused as a stray argument
    // and reading goes on to --help.
    QTest::newRow("help after a Qt option") << QStringList{"-platform", "offscreen", "--help"} << Action::Help << QString();
    // An unknown option outranks help, even when help is asked for after it.
    QTest::newRow("help after an unknown option") << QStringList{"--bogus", "--help"} << Action::Refuse << "opção desconhecida: --bogus";

    // Qt's own options reach the application object untouched.
    QTest::newRow("-platform and its value") << QStringList{"-platform", "offscreen"} << Action::Start << QString();
    QTest::newRow("--platform, two dashes") << QStringList{"--platform", "xcb"} << Action::Start << QString();
    // The value is in the same argument, so the next one is not taken for it.
    QTest::newRow("-style=, value joined") << QStringList{"-style=fusion"} << Action::Start << QString();
    QTest::newRow("xcb's -display and -name") << QStringList{"-display", ":1", "-name", "quadro"} << Action::Start << QString();
    QTest::newRow("flags") << QStringList{"-reverse", "-nograb", "-widgetcount"} << Action::Start << QString();
    // -title takes whatever follows as its value, so "--version" here is a title and the program
    // starts.
    QTest::newRow("a value that looks like an option") << QStringList{"-title", "--version"} << Action::Start << QString();

    QTest::newRow("unknown long option") << QStringList{"--bogus"} << Action::Refuse << "opção desconhecida: --bogus";
    QTest::newRow("unknown single-dash word") << QStringList{"-ajuda"} << Action::Refuse << "opção desconhecida: -ajuda";
    // Short options cannot be combined: "-hv" is read as one unknown word, not as -h and -v.
    QTest::newRow("letters run together") << QStringList{"-hv"} << Action::Refuse << "opção desconhecida: -hv";
    // The message repeats the argument whole, with "=azul", whereas the next row's names only the
    // option.
    QTest::newRow("unknown with a value") << QStringList{"--cor=azul"} << Action::Refuse << "opção desconhecida: --cor=azul";
    QTest::newRow("value given to help") << QStringList{"--help=sim"} << Action::Refuse << "a opção --help não leva valor";
    QTest::newRow("Qt option without its value") << QStringList{"-platform"} << Action::Refuse << "falta o valor da opção -platform";
    QTest::newRow("a file to open") << QStringList{"quadro.txt"} << Action::Refuse << "argumento inesperado: quadro.txt";
    // After "--" nothing is read as an option, so "--help" is refused as a stray argument.
    QTest::newRow("after --") << QStringList{"--", "--help"} << Action::Refuse << "argumento inesperado: --help";
    // An empty string counts as a stray argument, so the message ends right after the colon and
    // its space.
    QTest::newRow("empty argument") << QStringList{""} << Action::Refuse << "argumento inesperado: ";
}

void tst_CommandLine::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, error);

    // read() expects the program's name first and does not treat it as an argument; without it the
    // first argument of each row would be lost.
    const CommandLine line = CommandLine::read(QStringList{"vazevuz"} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.error, error);
}

// Runs the test without creating an application object, so read() may not come to depend on one.
QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"

// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <QCommandLineParser>

namespace {

// The options Qt takes out of the arguments when the application object is
// made, for every platform the program may start on: QCoreApplication's,
// QGuiApplication's, QApplication's and the xcb plugin's.
constexpr const char *qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session", "style", "stylesheet", "display",
    "name", "visual", "qmljsdebugger"};
constexpr const char *qtFlags[] = {"reverse", "testability", "widgetcount", "qdebug", "qdevel", "dograb", "nograb"};

bool takesNoValue(const QString &name)
{
    for (const char *flag : {"h", "help", "v", "version"})
        if (name == QLatin1String(flag))
            return true;
    for (const char *flag : qtFlags)
        if (name == QLatin1String(flag))
            return true;
    return false;
}

// An option's name without its dashes or a value joined by "=".
QString bare(const QString &argument)
{
    return argument.sliced(argument.startsWith(u"--") ? 2 : 1).section(u'=', 0, 0);
}

// The argument an option came as, dashes and all.
QString spelled(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.sliced(1)) {
        if (argument.startsWith(u'-') && bare(argument) == name)
            return argument;
    }
    return name;
}

// Why the parser refused arguments that hold no unknown option: a value
// missing after the last option, or one joined to an option that takes none.
QString misusedValue(const QStringList &arguments)
{
    for (const QString &argument : arguments.sliced(1)) {
        if (argument.startsWith(u'-') && argument.contains(u'=') && takesNoValue(bare(argument)))
            return QStringLiteral("a opção %1 não leva valor").arg(argument.section(u'=', 0, 0));
    }
    return QStringLiteral("falta o valor da opção %1").arg(arguments.last());
}

} // namespace

CommandLine CommandLine::read(const QStringList &arguments)
{
    // Qt's options are single words behind a single dash.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : qtOptionsWithValue)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : qtFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return {Action::Refuse, QStringLiteral("opção desconhecida: %1").arg(spelled(arguments, unknown.first()))};
        return {Action::Refuse, misusedValue(arguments)};
    }
    if (parser.isSet(help))
        return {Action::Help, {}};
    if (parser.isSet(version))
        return {Action::Version, {}};
    if (!parser.positionalArguments().isEmpty())
        return {Action::Refuse, QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first())};
    return {};
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Uso: vazevuz [opções]\n"
        "Quadro de frequências de 72 MHz para campos de aeromodelismo.\n"
        "\n"
        "  -h, --help     mostra esta ajuda e termina\n"
        "  -v, --version  mostra a versão e termina\n"
        "\n"
        "Aceita também as opções do Qt, como -platform offscreen ou -display :1.\n"
        "Mais em: man vazevuz\n");
}

QString CommandLine::version()
{
    return QStringLiteral(
        "vazevuz " VAZEVUZ_VERSION "\n"
        "Copyright © 2026 Equipe Vazevuz\n"
        "Licença GPL-3.0 ou posterior: GNU GPL, versão 3 ou posterior <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
        "Este é um software livre, que você pode alterar e redistribuir. Não há NENHUMA GARANTIA.\n");
}

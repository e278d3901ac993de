#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "faces.h"
#include "opcoes.h"
#include "pictures.h"
#include "platformplugins.h"
#include "principal.h"
#include "sobre.h"

namespace {

// Without a display Qt aborts with a long message; one line says it better.
bool displayMissing()
{
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return !platformChosen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (displayMissing()) {
        std::fputs("vazevuz: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return EXIT_FAILURE;
    }
    if (const std::optional<QString> missing = missingPlatform()) {
        std::fprintf(stderr, "vazevuz: %s\n", qUtf8Printable(*missing));
        return EXIT_FAILURE;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vazevuz "));
    QApplication::setApplicationVersion(QStringLiteral(VAZEVUZ_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vazevuz"));
    QApplication::setWindowIcon(pictures::programIcon());
    useClosestFaces();

    TFormPrincipal FormPrincipal;
    // Owned by the board only as a window manager sees it: kept above it,
    // and the board gets the focus back when the dialog closes.
    TFormStatus FormStatus(&FormPrincipal);
    TFormSobre FormSobre(FormPrincipal);
    FormPrincipal.useWindows(FormStatus, FormSobre);
    QObject::connect(&FormPrincipal, &TFormPrincipal::closed, &app, &QCoreApplication::quit);

    FormPrincipal.show();
    return app.exec();
}

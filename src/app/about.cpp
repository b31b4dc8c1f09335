/*
 * Gives the version fixed at build time and the contact section of the help beside the program.
 */
#include "app/about.h"

#include "app/folders.h"

QString ProgramVersion()
{
    return QStringLiteral(QUIRELL_VERSION);
}

QUrl ContactPage()
{
    QUrl page = QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("Help/index.html"));
    page.setFragment(QStringLiteral("contact"));
    return page;
}

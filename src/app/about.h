#pragma once

#include <QString>
#include <QUrl>

// The program's version, as the build gives it ("1.0.0").
[[nodiscard]] QString ProgramVersion();

// Where "Contact us.." leads: the contact section of the help shipped beside the program, which
// says how to reach the people behind this copy and what a report should hold.
[[nodiscard]] QUrl ContactPage();
